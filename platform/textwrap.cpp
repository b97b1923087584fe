/*
 * WrapText walks the text byte by byte and gathers words up to a blank, tab, CR or line feed.
 * addWord then puts each word on the current line, moves it to a new line, or splits it with
 * Characters. The measure is called on whole words, single blanks and single characters.
 */
#include "textwrap.h"

#include <algorithm>

namespace platform {

namespace {

// The characters of a text, each whole; a byte that starts none stands
// alone, so that a damaged text still goes forward.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < text.size();) {
    // A byte that Utf8CharLength rejects (0) still moves the scan on by one. A sequence cut off at
    // the end is kept short by substr.
    const size_t n = std::max<size_t>(Utf8CharLength(static_cast<unsigned char>(text[i])), 1);
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

}  // namespace

size_t Utf8CharLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms of ASCII.
  if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) return 4;
  return 0;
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
    // A word that overflows the rest of the line but fits an empty line starts a new one.
    if (lineWidth > 0 && w <= width) {
      finish();
      line = word;
      lineWidth = w;
      return;
    }
    // A single character wider than width still takes a line of its own.
    for (const std::string& c : Characters(word)) {
      const int cw = measure(c);
      if (lineWidth > 0 && lineWidth + cw > width) finish();
      line += c;
      lineWidth += cw;
    }
  };
  std::string word;
  // One step past the end acts as a line feed, so the last line is pushed; an empty text gives one
  // empty line.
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
      // A blank that does not fit is dropped. A CR adds nothing, so a CRLF ends one line.
      if (lineWidth + w <= width) {
        line += ' ';
        lineWidth += w;
      }
    } else if (c == '\t' && tabWidth > 0) {
      // For example, with tabWidth 8, a lineWidth of 10 moves to the stop at 16, and 16 moves to
      // 24.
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

}  // namespace platform
