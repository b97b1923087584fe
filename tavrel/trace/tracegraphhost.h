// What the graph display and cursor measurement dialogs use of the trace
// view that owns them: its graph, trace definitions, line styles and
// background colour, its redraw from the trace records, the print record's
// trigger lines, its cursor scroll bars and its measured values. Both
// trace views implement it.
#pragma once

#include <cstdint>

#include "trace/core/tracesetting.h"

class CGrafel;

class CTraceGraphHost {
 public:
  virtual ~CTraceGraphHost() = default;

  virtual CGrafel& GetGraph() = 0;
  virtual trace::CTraceSetting& GetTraceSetting() = 0;
  // The view's kLineStyles line styles (channels 1 to 8, the two grids).
  virtual trace::stLineStyle* GetLineStyles() = 0;

  virtual int32_t GetBackColor() const = 0;
  virtual void SetBackColor(int32_t color) = 0;
  // The graph's BackColor becomes the view's colour and the graph redraws.
  virtual void ApplyBackColor() = 0;
  // Redraws the graph from the mode's trace records; reads and clears the
  // display dialog's changed flag.
  virtual void ApplyGraphSettings() = 0;
  // Hands the trigger lines of the eight slots to the print record.
  virtual void SetPrintTriggerInfo() = 0;

  // The time cursor's and the level cursor's scroll bars.
  virtual void SetTimeCursorScrollPos(int position) = 0;
  virtual void SetLevelScrollPos(int position) = 0;
  // Fills the measurement dialog for the moved cursor's position.
  virtual void UpdateMeasuredValues(int position) = 0;
};
