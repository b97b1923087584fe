/*
 * Draws the faces of small shared controls on a Canvas: frames and edges built from one-pixel
 * filled strips, colour button and static faces, read-only field text, line samples, line combo
 * items and spin arrows. ComboItemPen decides which combo items carry a line, WrapWords breaks
 * text by measured width, and SpinPartAt maps a point to the same halves DrawSpinButtons paints.
 * The functions that draw text or lines set up a ClipScope on their rectangle first, so nothing
 * spills past it.
 */
#include "controlfaces.h"

#include <algorithm>
#include <string>
#include <utility>

#include "controlsids.h"
#include "textfile.h"

namespace controls {

void DrawFrame(Canvas& canvas, const Rect& box, Rgb upperLeft, Rgb lowerRight) {
  // An empty box draws nothing. The top and left strips go first, so the bottom and right strips
  // overwrite the lower-left and upper-right corner pixels.
  if (box.Empty()) return;
  canvas.FillRect({box.left, box.top, box.right, box.top + 1}, upperLeft);
  canvas.FillRect({box.left, box.top, box.left + 1, box.bottom}, upperLeft);
  canvas.FillRect({box.left, box.bottom - 1, box.right, box.bottom}, lowerRight);
  canvas.FillRect({box.right - 1, box.top, box.right, box.bottom}, lowerRight);
}

namespace {

Rect Inset(const Rect& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

}  // namespace

void DrawSunkenEdge(Canvas& canvas, const Rect& r) {
  DrawFrame(canvas, r, kEdgeShadow, kWhite);
  // The second frame, one pixel inside the first, makes the edge two pixels thick.
  DrawFrame(canvas, Inset(r, 1), kEdgeDarkShadow, kEdgeLight);
}

void DrawColorButtonFace(Canvas& canvas, const Rect& client, Rgb color) {
  canvas.FillRect(client, color);
  DrawSunkenEdge(canvas, client);
}

void DrawColorStaticText(Canvas& canvas, const Rect& client, std::string_view text, const StaticTextLook& look) {
  canvas.FillRect(client, look.background);
  ClipScope clip(canvas, client);
  const FontMetrics metrics = canvas.Metrics();
  const int lineHeight = metrics.height + metrics.externalLeading;
  int y = client.top;
  for (const std::string& line : platform::SplitLines(std::string(text))) {
    int x = client.left;
    if (look.align != TextAlign::kLeft) {
      const int spare = client.Width() - canvas.TextWidth(line);
      x += look.align == TextAlign::kCenter ? spare / 2 : spare - kStaticTextInset;
    }
    if (!line.empty()) canvas.Text({x, y}, line, look.text);
    y += lineHeight;
  }
}

void DrawReadoutText(Canvas& canvas, const Rect& area, std::string_view text, const ReadoutLook& look) {
  if (text.empty() || area.Empty()) return;
  ClipScope clip(canvas, area);
  const int width = canvas.TextWidth(text);
  // Clamped at zero, so a text wider than the area starts at its left edge whatever the alignment.
  const int spare = std::max(area.Width() - width, 0);
  int x = area.left;
  if (look.align == TextAlign::kCenter) x += spare / 2;
  else if (look.align == TextAlign::kRight) x += spare;
  // For an area 30 high and a lineHeight of 14, the text starts 8 below the top.
  const int y = area.top + (area.Height() - look.lineHeight) / 2;
  if (look.selected) canvas.FillRect({x, y, x + width, y + look.lineHeight}, look.selection);
  canvas.Text({x, y}, text, look.selected ? look.selectedText : look.text);
}

void DrawLineSample(Canvas& canvas, const Rect& client, const Pen& pen, Rgb menu) {
  canvas.FillRect(client, menu);
  ClipScope clip(canvas, client);
  canvas.SetPen(pen);
  // This is the middle only when client.top is 0.
  const int y = client.bottom / 2;
  canvas.Line({client.left + kLineSampleInset, y}, {client.right - kLineSampleInset, y});
}

std::optional<Pen> ComboItemPen(const LineComboLook& look, int index, Rgb color) {
  if (index < 0) return std::nullopt;
  // In widths form, index 0 gives a pen 1 wide and index 3 a pen 4 wide. In styles form, the index
  // is the pen style itself.
  if (look.mode == kComboWidths) return Pen{look.penStyle, index + 1, color};
  if (look.mode == kComboStyles && index < kStyleFormItems) return Pen{index, 1, color};
  return std::nullopt;
}

void DrawLineComboItem(Canvas& canvas, const Rect& item, int index, std::string_view text, const LineComboLook& look,
                       bool selected, int lineHeight, const SystemColors& colors) {
  if (index < 0) return;
  const Rgb background = selected ? colors.highlight : colors.window;
  const Rgb lineColor = selected ? kWhite : kBlack;
  canvas.FillRect(item, background);
  ClipScope clip(canvas, item);
  if (!text.empty()) canvas.Text({item.left, item.top + kComboTextTop}, text, colors.windowText);
  if (auto pen = ComboItemPen(look, index, lineColor)) {
    canvas.SetPen(*pen);
    const int y = item.top + lineHeight / 2;
    canvas.Line({item.left + kComboLineInset, y}, {item.right - kComboLineInset, y});
  }
}

std::vector<std::string> WrapWords(Canvas& canvas, std::string_view text, int width) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : platform::SplitLines(std::string(text))) {
    std::string line;
    size_t at = 0;
    while (at < paragraph.size()) {
      // Each step skips exactly one blank, so a run of blanks yields empty words that are joined
      // back with single blanks.
      const size_t blank = paragraph.find(' ', at);
      const size_t wordEnd = blank == std::string::npos ? paragraph.size() : blank;
      const std::string word = paragraph.substr(at, wordEnd - at);
      const std::string joined = line.empty() ? word : line + " " + word;
      // A word moves to a new line only when the line already holds something, so a word wider
      // than the width stands alone.
      if (!line.empty() && canvas.TextWidth(joined) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = joined;
      }
      at = wordEnd + 1;
    }
    // An empty paragraph still gives an empty line, which keeps blank lines of the text.
    lines.push_back(line);
  }
  return lines;
}

SpinPart SpinPartAt(int y, int height) {
  if (y < 0 || y >= height) return SpinPart::kNone;
  // For a height of 20, y 0 to 9 is the up arrow and y 10 to 19 is the down arrow.
  return y < height / 2 ? SpinPart::kUp : SpinPart::kDown;
}

namespace {

void RaisedEdge(Canvas& canvas, const Rect& r) {
  DrawFrame(canvas, r, kEdgeLight, kEdgeDarkShadow);
  DrawFrame(canvas, Inset(r, 1), kWhite, kEdgeShadow);
}

// A filled triangle of one-pixel rows, centred in the box.
void Arrow(Canvas& canvas, const Rect& box, bool up, Rgb rgb) {
  // A 16 by 12 box gives 4 rows. Each row is 2*half+1 pixels wide, so they run from 1 to 7 pixels,
  // narrow at the top for an up arrow.
  const int rows = std::max(1, std::min(box.Width() / 4, box.Height() / 3));
  const int cx = box.left + box.Width() / 2;
  const int top = box.top + (box.Height() - rows) / 2;
  for (int i = 0; i < rows; ++i) {
    const int half = up ? i : rows - 1 - i;
    canvas.FillRect({cx - half - 1, top + i, cx + half, top + i + 1}, rgb);
  }
}

}  // namespace

void DrawSpinButtons(Canvas& canvas, const Rect& client, SpinPart held, bool enabled, const SystemColors& colors) {
  const int middle = client.top + client.Height() / 2;
  const Rect upper{client.left, client.top, client.right, middle};
  const Rect lower{client.left, middle, client.right, client.bottom};
  const Rgb arrow = enabled ? colors.windowText : colors.grayText;
  // The split at the middle matches SpinPartAt when client.top is 0.
  for (const auto& [box, part] : {std::pair{upper, SpinPart::kUp}, std::pair{lower, SpinPart::kDown}}) {
    canvas.FillRect(box, colors.buttonFace);
    if (held == part) DrawSunkenEdge(canvas, box);
    else RaisedEdge(canvas, box);
    // The held button's arrow moves one pixel right and down so it looks pressed.
    const int shift = held == part ? 1 : 0;
    Arrow(canvas, {box.left + shift, box.top + shift, box.right + shift, box.bottom + shift}, part == SpinPart::kUp,
          arrow);
  }
}

}  // namespace controls
