// What the line attribute dialog decides: the pen kind, width and colour of
// one graph line while the user edits it. Only solid lines have a width;
// any other pen kind is drawn one pixel wide, so its width list is locked
// at the first item.
#pragma once

#include <cstdint>

#include "trace/core/tracesetting.h"

namespace trace {

class LineStyleEdit {
 public:
  // Starts from the entry (none: black solid, width 1).
  explicit LineStyleEdit(const stLineStyle* entry);

  int32_t Color() const { return color_; }
  int StyleItem() const { return style_; }        // 0..4
  int WidthItem() const { return width_ - 1; }    // 0..5
  bool WidthEnabled() const { return style_ < 1; }

  void SetColor(int32_t color) { color_ = color; }
  // A style chosen in the list (outside 0..4 counts as solid).
  void ChooseStyle(int item);
  // A width item chosen; a non-solid line stays at item 0.
  void ChooseWidth(int item);
  // Writes colour, pen kind and thickness into the entry.
  void Commit(stLineStyle& entry) const;

 private:
  int32_t color_ = 0;
  int style_ = 0;
  int width_ = 1;
};

}  // namespace trace
