// The pictures of the colour, line and spin controls.
#include <gtest/gtest.h>

#include "controls/core/controlfaces.h"
#include "controls/core/controlsids.h"
#include "recordingcanvas.h"

using namespace controls;
using controlstest::Call;
using controlstest::RecordingCanvas;

namespace {
// Six distinct values, so each check can tell which system colour a fill or text used.
const SystemColors kColors{0x101010, 0xFFFFFF, 0x800000, 0xD0D0D0, 0xC8C8C8, 0x808080};
}

TEST(ControlFacesTest, ColorButtonIsTheColourInsideASunkenEdge) {
  RecordingCanvas canvas;
  DrawColorButtonFace(canvas, {0, 0, 40, 20}, 0x00FF00);
  auto fills = canvas.Of(Call::kFill);
  // Nine fills: the whole face in the colour first, then edge strips, e.g. the top row {0,0,40,1}
  // in shadow and the right column {39,0,40,20} in white.
  ASSERT_EQ(fills.size(), 9u);
  EXPECT_EQ(fills[0].rect, (Rect{0, 0, 40, 20}));
  EXPECT_EQ(fills[0].rgb, 0x00FF00u);
  EXPECT_EQ(fills[1].rect, (Rect{0, 0, 40, 1}));  // top edge in shadow
  EXPECT_EQ(fills[1].rgb, kEdgeShadow);
  EXPECT_EQ(fills[4].rect, (Rect{39, 0, 40, 20}));  // right edge in light
  EXPECT_EQ(fills[4].rgb, kWhite);
  EXPECT_TRUE(canvas.Of(Call::kText).empty());
}

TEST(ControlFacesTest, ColorStaticTextUsesItsColoursAndStaysInsideTheControl) {
  RecordingCanvas canvas(10, 2, 6);
  DrawColorStaticText(canvas, {0, 0, 60, 30}, "E0012\nOC1", {0x0000FF, 0x00FFFF, TextAlign::kLeft});
  // The back colour fills first, and the clip is the control's rectangle.
  ASSERT_EQ(canvas.calls[0].kind, Call::kFill);
  EXPECT_EQ(canvas.calls[0].rgb, 0x00FFFFu);
  EXPECT_EQ(canvas.Of(Call::kClip)[0].rect, (Rect{0, 0, 60, 30}));
  const Call* first = canvas.TextCall("E0012");
  const Call* second = canvas.TextCall("OC1");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->rgb, 0x0000FFu);
  EXPECT_EQ(first->from, (Point{0, 0}));
  // The second row starts one line pitch, 12 on this canvas, below the first.
  EXPECT_EQ(second->from, (Point{0, 12}));
  RecordingCanvas centred(10, 2, 6);
  DrawColorStaticText(centred, {0, 0, 60, 30}, "ABCD", {0, 0xFFFFFF, TextAlign::kCenter});
  // At 6 units a character, ABCD is 24 wide, so centring in 60 places it at (60 - 24) / 2 = 18.
  EXPECT_EQ(centred.TextCall("ABCD")->from.x, 18);
}

TEST(ControlFacesTest, LineSampleCrossesTheMiddleOnTheMenuColour) {
  RecordingCanvas canvas;
  DrawLineSample(canvas, {0, 0, 80, 21}, {kPenDash, 1, 0x0000FF}, 0xD0D0D0);
  EXPECT_EQ(canvas.Of(Call::kFill)[0].rgb, 0xD0D0D0u);
  auto lines = canvas.Of(Call::kLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].pen, (Pen{kPenDash, 1, 0x0000FF}));
  // The line runs 4 units in from each end, at y = 21 / 2 = 10.
  EXPECT_EQ(lines[0].from, (Point{4, 10}));
  EXPECT_EQ(lines[0].to, (Point{76, 10}));
}

TEST(ControlFacesTest, LineComboItemPensByMode) {
  LineComboLook widths{kComboWidths, kPenDot, 16};
  // In width mode item n draws n + 1 units wide in the look's pen style: item 5 is 6, item 0 is 1.
  EXPECT_EQ(ComboItemPen(widths, 5, kBlack), (Pen{kPenDot, 6, kBlack}));
  EXPECT_EQ(ComboItemPen(widths, 0, kBlack), (Pen{kPenDot, 1, kBlack}));
  LineComboLook styles{kComboStyles, kPenSolid, 16};
  for (int i = 0; i < kStyleFormItems; ++i) EXPECT_EQ(ComboItemPen(styles, i, kBlack), (Pen{i, 1, kBlack}));
  // Items past the style forms, a default look and a negative index give no pen.
  EXPECT_EQ(ComboItemPen(styles, 5, kBlack), std::nullopt);
  EXPECT_EQ(ComboItemPen(LineComboLook{}, 0, kBlack), std::nullopt);
  EXPECT_EQ(ComboItemPen(widths, -1, kBlack), std::nullopt);
}

TEST(ControlFacesTest, SelectedComboItemHasAWhiteLineOnTheHighlight) {
  LineComboLook widths{kComboWidths, kPenSolid, 16};
  RecordingCanvas selected;
  DrawLineComboItem(selected, {0, 32, 100, 48}, 2, "3", widths, true, 16, kColors);
  EXPECT_EQ(selected.Of(Call::kFill)[0].rect, (Rect{0, 32, 100, 48}));
  EXPECT_EQ(selected.Of(Call::kFill)[0].rgb, kColors.highlight);
  EXPECT_EQ(selected.TextCall("3")->rgb, kColors.windowText);
  // Text starts 4 below the item's top of 32; the line spans 8 to 92 at the item's middle, 40, in
  // white and three wide for item 2.
  EXPECT_EQ(selected.TextCall("3")->from, (Point{0, 36}));
  auto line = selected.Of(Call::kLine);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].pen, (Pen{kPenSolid, 3, kWhite}));
  EXPECT_EQ(line[0].from, (Point{8, 40}));
  EXPECT_EQ(line[0].to, (Point{92, 40}));
  RecordingCanvas plain;
  DrawLineComboItem(plain, {0, 0, 100, 16}, 0, "", widths, false, 16, kColors);
  EXPECT_EQ(plain.Of(Call::kFill)[0].rgb, kColors.window);
  EXPECT_EQ(plain.Of(Call::kLine)[0].pen.rgb, kBlack);
  EXPECT_TRUE(plain.Of(Call::kText).empty());
}

TEST(ControlFacesTest, SpinButtonsSplitAtTheMiddle) {
  EXPECT_EQ(SpinPartAt(0, 20), SpinPart::kUp);
  EXPECT_EQ(SpinPartAt(9, 20), SpinPart::kUp);
  // With height 20 the split is at 10: rows 0 to 9 are up, 10 to 19 down, and 20 or -1 fall
  // outside.
  EXPECT_EQ(SpinPartAt(10, 20), SpinPart::kDown);
  EXPECT_EQ(SpinPartAt(20, 20), SpinPart::kNone);
  EXPECT_EQ(SpinPartAt(-1, 20), SpinPart::kNone);
  RecordingCanvas canvas;
  DrawSpinButtons(canvas, {0, 0, 17, 22}, SpinPart::kUp, false, kColors);
  // Both halves in the face colour, the arrows grey while disabled.
  int faces = 0, arrows = 0;
  for (const Call& c : canvas.Of(Call::kFill)) {
    faces += c.rgb == kColors.buttonFace;
    arrows += c.rgb == kColors.grayText;
  }
  EXPECT_EQ(faces, 2);
  EXPECT_GT(arrows, 2);
}

TEST(ControlFacesTest, WordsWrapAtBlanksToTheWidth) {
  RecordingCanvas canvas(10, 2, 10);  // 10 units a character
  // At 14 characters a row, "New function-code" (17) breaks at the blank, and "function-code" (13)
  // fits whole despite its hyphen.
  EXPECT_EQ(WrapWords(canvas, "New function-code data", 140),
            (std::vector<std::string>{"New", "function-code", "data"}));
  // Thirteen characters at width 130 fit exactly, so a row as wide as the limit stays whole.
  EXPECT_EQ(WrapWords(canvas, "Drive monitor", 130), (std::vector<std::string>{"Drive monitor"}));
  // Three characters fit a row, and the newline forces a break of its own.
  EXPECT_EQ(WrapWords(canvas, "a b c\nd", 30), (std::vector<std::string>{"a b", "c", "d"}));
  EXPECT_TRUE(WrapWords(canvas, "", 30).empty());
}
