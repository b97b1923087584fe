/*
 * Holds the launcher's fixed table of entries and the small rules around it. An entry's label text
 * id is its command unless it names its own text, and its picture is a square cut from a sheet by
 * cell number. A press posts the command unless it is trial run and trial run is off.
 * DrawLauncherLabel paints the background, then a sunken frame, then clipped, word-wrapped text in
 * the inset rectangle.
 */
#include "shell/core/launchermenu.h"

#include "controls/core/controlfaces.h"
#include "controls/core/controlsids.h"
#include "shell/core/shellids.h"

namespace shell {

const std::array<LauncherEntry, 10>& LauncherEntries() {
  static const std::array<LauncherEntry, 10> kEntries = {{
      {3, kCmdNewFncData, kLauncherOwnLabel},
      {2, kCmdDriveMonitor, kLauncherOwnLabel},
      {18, kCmdMultiMonitor, kLauncherOwnLabel},
      {7, kCmdCommSettings, kLauncherOwnLabel},
      {5, kCmdConnSettings, kLauncherOwnLabel},
      {6, kCmdTrialRun, kLauncherOwnLabel},
      {0, kCmdRealTrace, kLauncherOwnLabel},
      {1, kCmdHistTrace, kLauncherOwnLabel},
      {17, kCmdOptionProgram, static_cast<int>(kTxtLauncherOptionLabel)},
      {9, kCmdExit, kLauncherOwnLabel},
  }};
  return kEntries;
}

uint32_t LabelTextId(const LauncherEntry& entry) {
  // Worked: the option program entry uses kTxtLauncherOptionLabel; every other entry uses its
  // command id as its text id.
  return static_cast<uint32_t>(entry.labelText == kLauncherOwnLabel ? entry.command : entry.labelText);
}

std::string LabelLine(std::string_view text) {
  // With no break, find_first_of returns npos, and substr(0, npos) keeps the whole text.
  const size_t end = text.find_first_of("\r\n");
  return std::string(text.substr(0, end));
}

PictureCell PictureCellOf(int cell) {
  // Cells run row by row: the column is the cell modulo the pictures per row, and the row is the
  // quotient, each scaled by the picture size.
  return {(cell % kLauncherPicturesPerRow) * kLauncherPictureSize, (cell / kLauncherPicturesPerRow) * kLauncherPictureSize,
          kLauncherPictureSize};
}

LauncherPress PressOf(const LauncherEntry& entry, bool trialRunEnabled) {
  // Trial run is checked first, so a disabled trial run reports rather than posting; an entry with
  // command 0 does nothing.
  if (entry.command == kCmdTrialRun && !trialRunEnabled) return LauncherPress::kTrialRunOff;
  return entry.command != 0 ? LauncherPress::kPostCommand : LauncherPress::kNothing;
}

bool NoStartBoxTicked(int initialMenu) { return initialMenu == 0; }

int InitialMenuOf(bool noStartTicked) { return noStartTicked ? 0 : 1; }

void DrawLauncherLabel(controls::Canvas& canvas, const controls::Rect& rect, std::string_view text,
                       controls::Rgb background) {
  using controls::Rect;
  canvas.FillRect(rect, background);
  controls::DrawFrame(canvas, rect, controls::kEdgeShadow, controls::kWhite);  // sunken
  const Rect inner{rect.left + kLauncherLabelInsetX, rect.top + kLauncherLabelInsetY,
                   rect.right - kLauncherLabelInsetX, rect.bottom - kLauncherLabelInsetY};
  // A rectangle no larger than twice the insets gets its frame but no text.
  if (inner.Empty()) return;
  controls::Font font;
  font.points = kLauncherLabelFontPoints;
  canvas.SetFont(font);
  const controls::FontMetrics metrics = canvas.Metrics();
  const int lineHeight = metrics.height + metrics.externalLeading;
  // Lines past the bottom of the inner rectangle still advance y but are clipped away.
  controls::ClipScope clip(canvas, inner);
  int y = inner.top;
  for (const std::string& line : controls::WrapWords(canvas, text, inner.Width())) {
    if (!line.empty()) canvas.Text({inner.left, y}, line, controls::kBlack);
    y += lineHeight;
  }
}

}  // namespace shell
