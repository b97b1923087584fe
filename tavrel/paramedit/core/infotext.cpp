#include "paramedit/core/infotext.h"

#include <algorithm>
#include <cstring>

#include "shell/core/appsettings.h"
#include "textformat.h"

namespace paramedit {
namespace {
constexpr char kSection[] = "PrmInfo";
constexpr InfoRect kDefaultPlacement{-500, -500, 250, 100};
constexpr int kMinWidth = 50, kMinHeight = 20;
constexpr int kEdgeInside = 10;  // pixels of the window that stay on the screen
constexpr int kRightEdgeMin = 9;
constexpr int kTopAbove = 2;

// Length of the UTF-8 character that starts with byte c; 0 for a byte that
// cannot start one.
size_t Utf8Length(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0 && c >= 0xC2) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0 && c <= 0xF4) return 4;
  return 0;
}

// The characters of a text, each whole.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < text.size();) {
    size_t n = Utf8Length(static_cast<unsigned char>(text[i]));
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}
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
    return r.x + r.width > s.x + kRightEdgeMin && r.x <= s.x + s.width - kEdgeInside && r.y >= s.y - kTopAbove &&
           r.y <= s.y + s.height - kEdgeInside;
  });
}

InfoRect PlaceInfoWindow(const InfoRect& saved, const InfoRect& current, const std::vector<InfoRect>& screens) {
  if (InfoPlacementUsable(saved, screens)) return saved;
  return {kInfoFallbackX, kInfoFallbackY, current.width, current.height};
}

std::string ValidUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = Utf8Length(static_cast<unsigned char>(text[i]));
    bool whole = n > 0 && i + n <= text.size();
    for (size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (whole) out.append(text, i, n);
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

std::vector<std::string> WrapText(const std::string& text, int width, int tabWidth, const TextMeasure& measure) {
  std::vector<std::string> lines;
  std::string line;
  int lineWidth = 0;
  auto finish = [&] {
    lines.push_back(line);
    line.clear();
    lineWidth = 0;
  };
  // Adds a piece that has no blank or tab; breaks it where it does not fit.
  auto addWord = [&](const std::string& word) {
    const int w = measure(word);
    if (lineWidth + w <= width) {
      line += word;
      lineWidth += w;
      return;
    }
    if (lineWidth > 0 && w <= width) {
      finish();
      line = word;
      lineWidth = w;
      return;
    }
    for (const std::string& c : Characters(word)) {
      const int cw = measure(c);
      if (lineWidth > 0 && lineWidth + cw > width) finish();
      line += c;
      lineWidth += cw;
    }
  };
  std::string word;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '\n';
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      word += c;
      continue;
    }
    if (!word.empty()) addWord(word);
    word.clear();
    if (c == '\n') {
      finish();
    } else if (c == ' ') {
      const int w = measure(" ");
      if (lineWidth + w <= width) {
        line += ' ';
        lineWidth += w;
      }
    } else if (c == '\t' && tabWidth > 0) {
      const int stop = (lineWidth / tabWidth + 1) * tabWidth;
      if (stop > width) {
        finish();
      } else {
        line += '\t';
        lineWidth = stop;
      }
    }
  }
  return lines;
}

int InfoScrollMax(int textHeight, int rectHeight) {
  return std::max(0, (textHeight - rectHeight) / kInfoLineHeight + 1);
}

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
  return std::clamp(next, 0, std::max(0, max));
}

}  // namespace paramedit
