// The main window's saved placement and when it is used.
#pragma once

namespace shell {

inline constexpr int kShowNormal = 1;
inline constexpr int kShowMaximized = 3;
inline constexpr int kDefaultWindowWidth = 800;
inline constexpr int kDefaultWindowHeight = 600;

struct WindowPlacement {
  bool zoomed = false;
  int x = -1, y = -1, width = kDefaultWindowWidth, height = kDefaultWindowHeight;
};

// Whether a saved rectangle is used on a screen of that size: both corners
// at least 0, the left and top edges 50 pixels inside the screen, and at
// least 100 pixels wide and high.
bool PlacementFits(const WindowPlacement& p, int screenWidth, int screenHeight);

// "LoaderSetting.INI" [Display]: read with the defaults, and written back
// (only the zoomed flag for a maximised window).
WindowPlacement ReadPlacement();
void WritePlacement(const WindowPlacement& p);

}  // namespace shell
