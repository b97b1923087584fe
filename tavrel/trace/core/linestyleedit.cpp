/*
 * Holds one graph line's colour, pen kind and width while the dialog edits them, keeping width 1
 * for every pen kind but solid, and writes them back in Commit.
 */
#include "trace/core/linestyleedit.h"

#include <algorithm>

#include "trace/core/traceids.h"

namespace trace {

LineStyleEdit::LineStyleEdit(const stLineStyle* entry) {
  if (entry == nullptr) return;
  color_ = entry->color;
  style_ = entry->penKind >= 0 && entry->penKind < kLinePenKinds ? entry->penKind : 0;
  // Width is clamped for solid lines only, e.g. thickness 9 becomes kLineWidths.
  width_ = style_ < 1 ? std::clamp(entry->thickness, 1, kLineWidths) : 1;
}

void LineStyleEdit::ChooseStyle(int item) {
  style_ = item >= 0 && item < kLinePenKinds ? item : 0;
  if (style_ >= 1) width_ = 1;
}

void LineStyleEdit::ChooseWidth(int item) {
  // Item 2 on a solid line gives width 3.
  width_ = style_ < 1 ? std::clamp(item + 1, 1, kLineWidths) : 1;
}

void LineStyleEdit::Commit(stLineStyle& entry) const {
  entry.color = color_;
  entry.penKind = style_;
  entry.thickness = width_;
}

}  // namespace trace
