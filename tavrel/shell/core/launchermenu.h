// The launcher menu without its window: the ten entries (picture, command,
// label), what pressing a button does, the "InitialMenu" switch behind the
// check box, and the picture of a label.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "controls/core/canvas.h"

namespace shell {

struct LauncherEntry {
  int pictureCell;  // cell of the picture sheet
  int command;      // posted to the main window
  int labelText;    // kLauncherOwnLabel: the text of the command
};

const std::array<LauncherEntry, 10>& LauncherEntries();

// The language text of an entry's label.
uint32_t LabelTextId(const LauncherEntry& entry);
// A label shows its text up to the first line break.
std::string LabelLine(std::string_view text);

// The square of a cell in the picture sheet, in pixels.
struct PictureCell {
  int x = 0;
  int y = 0;
  int size = 0;
};
PictureCell PictureCellOf(int cell);

enum class LauncherPress {
  kPostCommand,   // the command goes to the main window
  kTrialRunOff,   // message 27504: the installation has no trial run
  kNothing,
};
LauncherPress PressOf(const LauncherEntry& entry, bool trialRunEnabled);

// The check box says "do not show at start": ticked while the setting is 0.
bool NoStartBoxTicked(int initialMenu);
int InitialMenuOf(bool noStartTicked);

// A label as the panel paints it: a sunken frame around the rectangle and
// the text word-wrapped inside it, black on the background colour.
void DrawLauncherLabel(controls::Canvas& canvas, const controls::Rect& rect, std::string_view text,
                       controls::Rgb background);

}  // namespace shell
