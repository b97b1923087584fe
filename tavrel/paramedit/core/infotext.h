// What the function-code information window decides without a window: its
// saved placement and whether it is used, the text it shows, the wrapping
// of that text into lines and its scrolling in lines of 12 pixels.
#pragma once

#include <string>
#include <vector>

#include "parvio/paraset.h"

namespace paramedit {

inline constexpr int kInfoLineHeight = 12;  // pixels a scroll step moves
inline constexpr int kInfoTextMargin = 2;   // the text area inside the client area
inline constexpr int kInfoFallbackX = 300;  // where a placement that cannot be used puts the window
inline constexpr int kInfoFallbackY = 100;

struct InfoRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The window's own size, which it keeps when no usable placement is saved:
// a few lines of a long text at their full width. It never gets smaller
// than the minimum, so neither a sliver nor a saved sliver comes back.
inline constexpr InfoRect kInfoDefaultSize{0, 0, 420, 240};
inline constexpr InfoRect kInfoMinimumSize{0, 0, 160, 80};

// "LoaderSetting.INI" [PrmInfo]: the saved rectangle (defaults -500, -500,
// 250, 100), and writing it back.
InfoRect ReadInfoPlacement();
void WriteInfoPlacement(const InfoRect& rect);

// Whether a saved rectangle is used: at least 50 by 20 pixels, and its
// title reachable on one of the screens (its right edge more than 9 pixels
// past the screen's left, its left edge and top at least 10 pixels inside
// the screen, its top no more than 2 pixels above it). A placement made on
// a screen that is no longer there is thus not used.
bool InfoPlacementUsable(const InfoRect& rect, const std::vector<InfoRect>& screens);
// The rectangle the window takes: the saved one when usable, else its own
// size at 300, 100.
InfoRect PlaceInfoWindow(const InfoRect& saved, const InfoRect& current, const std::vector<InfoRect>& screens);

// The two blocks of text of a code: "name:\ttitle", and the long text in
// the format of text 14842. Broken UTF-8 at the end of a field (a long text
// cut short in the file) is left out rather than shown as nothing.
struct InfoTexts {
  std::string heading;
  std::string description;
};
InfoTexts CodeInfoTexts(const stParaEntry& entry, const std::string& longText, const std::string& format);

// The text without an incomplete or invalid UTF-8 sequence: bytes that do
// not form a character are dropped.
std::string ValidUtf8(const std::string& text);

// Scrolling in lines: the largest position for text of that height in a
// rectangle of that height, the lines a page moves, and the position after
// a scroll action.
int InfoScrollMax(int textHeight, int rectHeight);
int InfoPageLines(int rectHeight);
enum class InfoScroll { kLineUp, kLineDown, kPageUp, kPageDown, kTop, kBottom, kThumb };
int InfoScrollPosition(InfoScroll action, int pos, int max, int pageLines, int thumb = 0);

}  // namespace paramedit
