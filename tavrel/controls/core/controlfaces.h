// The pictures of the small shared controls: a colour button's face, a
// colour static's text or line sample, the items of a line combo box and
// the spin control's arrows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace controls {

// The system colours the pictures take from the desktop.
struct SystemColors {
  Rgb windowText = 0x000000;
  Rgb window = 0xFFFFFF;
  Rgb highlight = 0x6A2400;
  Rgb menu = 0xC0C0C0;
  Rgb buttonFace = 0xC0C0C0;
  Rgb grayText = 0x808080;
};

// A one-pixel frame just inside the rectangle: one colour above and left,
// the other below and right.
void DrawFrame(Canvas& canvas, const Rect& rect, Rgb upperLeft, Rgb lowerRight);

// A two-pixel sunken edge just inside the rectangle.
void DrawSunkenEdge(Canvas& canvas, const Rect& rect);

// A colour button: the colour inside a sunken edge; no text, no focus.
void DrawColorButtonFace(Canvas& canvas, const Rect& client, Rgb color);

enum class TextAlign { kLeft, kCenter, kRight };

struct StaticTextLook {
  Rgb text = 0x000000;
  Rgb background = 0xC0C0C0;
  TextAlign align = TextAlign::kLeft;
};

// A colour static in text form: the background, then the text's lines from
// the top, cut at the control's edges.
void DrawColorStaticText(Canvas& canvas, const Rect& client, std::string_view text, const StaticTextLook& look);

// A read-only field's text on one line of the given height, inside the
// field's text area (the field less its frame and padding): aligned,
// centred in the area's height and cut at its edges; a text wider than the
// area shows its start, as a text box does. Selected, the text stands on the
// selection colour. The area's background is left as it is.
struct ReadoutLook {
  Rgb text = 0x000000;
  Rgb selectedText = 0xFFFFFF;
  Rgb selection = 0x6A2400;
  TextAlign align = TextAlign::kLeft;
  int lineHeight = 0;
  bool selected = false;
};
void DrawReadoutText(Canvas& canvas, const Rect& area, std::string_view text, const ReadoutLook& look);

// A colour static in line form: a horizontal line across the middle in the
// pen, on the menu colour (which also fills a dashed pen's gaps).
void DrawLineSample(Canvas& canvas, const Rect& client, const Pen& pen, Rgb menu);

struct LineComboLook {
  int mode = 0;        // LineComboMode
  int penStyle = 0;    // the widths form's pen style
  int itemHeight = 0;  // as the control reports it for its items
};

// The pen of an item: widths form index + 1 wide in the chosen style; styles
// form the table's style at the index, 1 wide; none in text form or past
// the table.
std::optional<Pen> ComboItemPen(const LineComboLook& look, int index, Rgb color);

// One item of a line combo box: the text from near the top on the item's
// background, the line sample across the middle of height lineHeight.
void DrawLineComboItem(Canvas& canvas, const Rect& item, int index, std::string_view text, const LineComboLook& look,
                       bool selected, int lineHeight, const SystemColors& colors);

// The lines of a text word-wrapped to a width in the canvas's font: breaks
// at blanks, keeps its own line breaks; a word wider than the width stands
// on a line of its own (and is cut where it is drawn).
std::vector<std::string> WrapWords(Canvas& canvas, std::string_view text, int width);

// Which arrow of a spin control is held down.
enum class SpinPart { kNone, kUp, kDown };

// The part of a spin control of the given height that a point at y hits.
SpinPart SpinPartAt(int y, int height);

// The spin control's two arrow buttons, the upper one stepping up; the held
// one drawn pressed.
void DrawSpinButtons(Canvas& canvas, const Rect& client, SpinPart held, bool enabled, const SystemColors& colors);

}  // namespace controls
