/*
 * Reads and writes the information window's rectangle in the PrmInfo settings section and tests a
 * saved rectangle against the screens, falling back to a fixed position. It builds the window's
 * two texts from an entry's fields after removing broken UTF-8. The scroll helpers compute
 * positions in 12-pixel lines, clamped to the valid range.
 */
#include "paramedit/core/infotext.h"

#include <algorithm>
#include <cstring>

#include "shell/core/appsettings.h"
#include "textformat.h"
#include "textwrap.h"

namespace paramedit {
namespace {
constexpr char kSection[] = "PrmInfo";
constexpr InfoRect kDefaultPlacement{-500, -500, 250, 100};
constexpr int kMinWidth = 50, kMinHeight = 20;
constexpr int kEdgeInside = 10;  // pixels of the window that stay on the screen
constexpr int kRightEdgeMin = 9;
constexpr int kTopAbove = 2;

}  // namespace

InfoRect ReadInfoPlacement() {
  return {ReadSettingInt(kSection, "WndX", kDefaultPlacement.x), ReadSettingInt(kSection, "WndY", kDefaultPlacement.y),
          ReadSettingInt(kSection, "WndW", kDefaultPlacement.width),
          ReadSettingInt(kSection, "WndH", kDefaultPlacement.height)};
}

void WriteInfoPlacement(const InfoRect& rect) {
  WriteSettingInt(kSection, "WndX", rect.x);
  WriteSettingInt(kSection, "WndY", rect.y);
  WriteSettingInt(kSection, "WndW", rect.width);
  WriteSettingInt(kSection, "WndH", rect.height);
}

bool InfoPlacementUsable(const InfoRect& r, const std::vector<InfoRect>& screens) {
  if (r.width < kMinWidth || r.height < kMinHeight) return false;
  return std::any_of(screens.begin(), screens.end(), [&r](const InfoRect& s) {
    // With a screen at 0,0 of width 1920, a window at x = -240 and width 250 has its right edge at
    // 10, which is past 9, so it passes. At x = -241 the right edge is 9, and the window fails on
    // that screen.
    return r.x + r.width > s.x + kRightEdgeMin && r.x <= s.x + s.width - kEdgeInside && r.y >= s.y - kTopAbove &&
           r.y <= s.y + s.height - kEdgeInside;
  });
}

InfoRect PlaceInfoWindow(const InfoRect& saved, const InfoRect& current, const std::vector<InfoRect>& screens) {
  if (InfoPlacementUsable(saved, screens)) return saved;
  // The fallback keeps the window's current size and moves it to the fixed position.
  return {kInfoFallbackX, kInfoFallbackY, current.width, current.height};
}

std::string ValidUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = platform::Utf8CharLength(static_cast<unsigned char>(text[i]));
    // A sequence counts as whole only if its lead byte gives a nonzero length and the whole length
    // fits within the text.
    bool whole = n > 0 && i + n <= text.size();
    for (size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (whole) out.append(text, i, n);
    // A broken sequence skips only its first byte, so each byte after it is judged again as a
    // possible lead byte.
    i += whole ? n : 1;
  }
  return out;
}

InfoTexts CodeInfoTexts(const stParaEntry& entry, const std::string& longText, const std::string& format) {
  auto field = [](const char* text, size_t size) { return ValidUtf8(std::string(text, strnlen(text, size))); };
  InfoTexts texts;
  texts.heading = field(entry.name, sizeof entry.name) + ":\t" + field(entry.title, sizeof entry.title);
  texts.description = platform::CheckedFormat(format, "%s", "s", ValidUtf8(longText).c_str());
  return texts;
}

int InfoScrollMax(int textHeight, int rectHeight) {
  // Text 100 high in a rectangle 40 high gives 60 / 12 + 1 = 6. Text 30 high gives -10 / 12 = 0,
  // truncated, so the result is 1. Text 20 high gives -1 + 1 = 0.
  return std::max(0, (textHeight - rectHeight) / kInfoLineHeight + 1);
}

// A rectangle 40 high moves 40 / 12 + 1 = 4 lines per page.
int InfoPageLines(int rectHeight) { return rectHeight / kInfoLineHeight + 1; }

int InfoScrollPosition(InfoScroll action, int pos, int max, int pageLines, int thumb) {
  int next = pos;
  switch (action) {
    case InfoScroll::kLineUp: next = pos - 1; break;
    case InfoScroll::kLineDown: next = pos + 1; break;
    case InfoScroll::kPageUp: next = pos - pageLines; break;
    case InfoScroll::kPageDown: next = pos + pageLines; break;
    case InfoScroll::kTop: next = 0; break;
    case InfoScroll::kBottom: next = max; break;
    case InfoScroll::kThumb: next = thumb; break;
  }
  // A negative max is treated as 0, so every action then lands on position 0.
  return std::clamp(next, 0, std::max(0, max));
}

}  // namespace paramedit
