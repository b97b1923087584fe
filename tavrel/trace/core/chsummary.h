// The lines of the settings summary page: per slot the connection, the
// kind, the signal, the channel function and the trigger condition, as
// texts.
#pragma once

#include <string>

#include "trace/core/tracesheetowner.h"

namespace trace {

struct SlotSummary {
  std::string connection;
  std::string kind;
  std::string signal;
  std::string function;
  std::string trigger;
};

// The filter period of an index: "1ms" .. "100ms"; any other index the
// mode's default ("50ms" real-time, "5ms" historical).
std::string FilterPeriodText(int mode, int filter);
// The function text: text 15448, 15449 + "-" + period, 15450, 15451; empty
// for another function.
std::string FunctionText(int mode, int function, int filter);

SlotSummary SummarizeSlot(const stWaveSetting& setting, int slot, const TraceSheetOwner& owner,
                          CTraceSetting& traceSetting);

}  // namespace trace
