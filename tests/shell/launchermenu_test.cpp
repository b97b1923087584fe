// The launcher menu's entries, buttons, check box and label pictures.
#include <gtest/gtest.h>

#include "recordingcanvas.h"
#include "shell/core/launchermenu.h"
#include "shell/core/shellids.h"

using controlstest::Call;
using controlstest::RecordingCanvas;

// The arrays run in entry order; each entry's label text id equals its command except entry 8,
// which has its own label id.
TEST(LauncherMenuTest, EntriesPictureCellsCommandsAndLabels) {
  const auto& entries = shell::LauncherEntries();
  const int cells[] = {3, 2, 18, 7, 5, 6, 0, 1, 17, 9};
  const int commands[] = {18776, 12291, 32928, 18772, 32923, 10852, 18815, 18775, 32924, 57665};
  for (int i = 0; i < shell::kLauncherEntryCount; ++i) {
    EXPECT_EQ(entries[i].pictureCell, cells[i]) << i;
    EXPECT_EQ(entries[i].command, commands[i]) << i;
    EXPECT_EQ(shell::LabelTextId(entries[i]), static_cast<uint32_t>(i == 8 ? 19046 : commands[i])) << i;
  }
  // Both cells fit a grid five cells wide of 80-pixel cells: 18 is row 3, column 3, giving 240 and
  // 240, and 7 is row 1, column 2, giving 160 and 80.
  const shell::PictureCell cell18 = shell::PictureCellOf(18);
  EXPECT_EQ(cell18.x, 240);
  EXPECT_EQ(cell18.y, 240);
  EXPECT_EQ(cell18.size, 80);
  EXPECT_EQ(shell::PictureCellOf(7).x, 160);
  EXPECT_EQ(shell::PictureCellOf(7).y, 80);
  EXPECT_EQ(shell::LabelLine("New data\nsecond line"), "New data");
  EXPECT_EQ(shell::LabelLine("Exit"), "Exit");
}

TEST(LauncherMenuTest, TrialRunButtonNeedsTheSwitch) {
  const auto& entries = shell::LauncherEntries();
  EXPECT_EQ(shell::PressOf(entries[5], false), shell::LauncherPress::kTrialRunOff);
  EXPECT_EQ(shell::PressOf(entries[5], true), shell::LauncherPress::kPostCommand);
  EXPECT_EQ(shell::PressOf(entries[9], false), shell::LauncherPress::kPostCommand);
  // Entry 5 needs the trial-run switch before its command is posted; an entry with every field
  // zero gives kNothing even with the switch on.
  EXPECT_EQ(shell::PressOf({0, 0, 0}, true), shell::LauncherPress::kNothing);
}

TEST(LauncherMenuTest, CheckBoxIsTheOppositeOfTheSetting) {
  EXPECT_TRUE(shell::NoStartBoxTicked(0));
  EXPECT_FALSE(shell::NoStartBoxTicked(1));
  // Only 0 ticks the box; 7 leaves it clear, so writing back from a clear box stores 1, not the 7
  // that was read.
  EXPECT_FALSE(shell::NoStartBoxTicked(7));
  EXPECT_EQ(shell::InitialMenuOf(true), 0);
  EXPECT_EQ(shell::InitialMenuOf(false), 1);
}

TEST(LauncherMenuTest, LabelIsASunkenFrameWithWrappedTextInside) {
  RecordingCanvas canvas(10, 2, 8);
  shell::DrawLauncherLabel(canvas, {100, 20, 200, 80}, "New function-code data", 0xC0C0C0);
  auto fills = canvas.Of(Call::kFill);
  ASSERT_GE(fills.size(), 5u);
  EXPECT_EQ(fills[0].rgb, 0xC0C0C0u);
  EXPECT_EQ(fills[1].rect, (controls::Rect{100, 20, 200, 21}));  // top edge
  EXPECT_EQ(fills[1].rgb, 0x808080u);
  EXPECT_EQ(fills[3].rgb, 0xFFFFFFu);  // bottom edge
  // The text is clipped 5 pixels in from left and right and 2 from top and bottom, leaving 90 by
  // 56 pixels.
  EXPECT_EQ(canvas.Of(Call::kClip)[0].rect, (controls::Rect{105, 22, 195, 78}));
  auto texts = canvas.Of(Call::kText);
  ASSERT_EQ(texts.size(), 3u);  // 90 pixels hold 11 characters a line
  EXPECT_EQ(texts[0].text, "New");
  EXPECT_EQ(texts[0].from, (controls::Point{105, 22}));
  // Lines fall 12 pixels apart, and the 13-character "function-code" stays whole on its own line.
  EXPECT_EQ(texts[1].text, "function-code");
  EXPECT_EQ(texts[1].from, (controls::Point{105, 34}));
  EXPECT_EQ(texts[0].font.points, 9);
  EXPECT_EQ(texts[0].rgb, 0u);
}
