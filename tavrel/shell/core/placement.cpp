/*
 * Reads and writes the main window's rectangle and zoomed flag in the Display settings section,
 * and decides whether a saved rectangle is used on the current screen.
 */
#include "shell/core/placement.h"

#include "shell/core/appsettings.h"

namespace shell {

namespace {
constexpr int kScreenMargin = 50;
constexpr int kMinWindowSide = 100;
constexpr const char* kDisplay = "Display";
}  // namespace

bool PlacementFits(const WindowPlacement& p, int screenWidth, int screenHeight) {
  // On a 1024 by 768 screen, x = 980 fails because the left edge must stay below 974; a width of
  // 99 fails as well.
  return p.x >= 0 && p.y >= 0 && p.x < screenWidth - kScreenMargin && p.y < screenHeight - kScreenMargin &&
         p.width >= kMinWindowSide && p.height >= kMinWindowSide;
}

WindowPlacement ReadPlacement() {
  WindowPlacement p;
  p.zoomed = ReadSettingInt(kDisplay, "MainWndZoomed", 0) != 0;
  p.x = ReadSettingInt(kDisplay, "MainWndX", -1);
  p.y = ReadSettingInt(kDisplay, "MainWndY", -1);
  p.width = ReadSettingInt(kDisplay, "MainWndW", kDefaultWindowWidth);
  p.height = ReadSettingInt(kDisplay, "MainWndH", kDefaultWindowHeight);
  return p;
}

void WritePlacement(const WindowPlacement& p) {
  WriteSettingInt(kDisplay, "MainWndZoomed", p.zoomed ? 1 : 0);
  // A maximised window stores only its flag, so the last normal rectangle stays stored for later
  // use.
  if (p.zoomed) return;
  WriteSettingInt(kDisplay, "MainWndX", p.x);
  WriteSettingInt(kDisplay, "MainWndY", p.y);
  WriteSettingInt(kDisplay, "MainWndW", p.width);
  WriteSettingInt(kDisplay, "MainWndH", p.height);
}

}  // namespace shell
