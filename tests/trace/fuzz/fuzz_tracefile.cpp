// Trace files (".HIM" and ".RTM") read into the trace records; what loads is
// exported as CSV, saved, and read back, which must give the same trace.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "trace/core/tracecsv.h"
#include "trace/core/tracefile.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"

namespace {

// Bytes of each real-time channel array, as the sample installation has it.
constexpr int32_t kChannelBytes = 61440;

const std::string& Scratch() {
  static const std::string folder = [] {
    char name[] = "/tmp/tavrel-tracefuzz-XXXXXX";
    const char* made = mkdtemp(name);
    if (made == nullptr) std::abort();
    return std::string(made) + "/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool statusArea = GetBnkStsArea(kChannelBytes) != 0;
  if (statusArea) trace::pBankStatus = getBankBuff();
  // The kind the header names (nTraceKind), so that a file meets the reader
  // of its own kind.
  const int mode = size > 2 && (data[2] & 1) ? trace::kModeRealTime : trace::kModeHistorical;
  const std::string image(reinterpret_cast<const char*>(data), size);
  if (trace::LoadTraceImage(mode, image, kChannelBytes) != trace::LoadOutcome::Loaded) return 0;
  trace::TraceCsvText(mode);
  const trace::stTraceInfo loaded = *trace::GetTraceInfo(mode);
  const std::string path = Scratch() + (mode == trace::kModeRealTime ? "copy.RTM" : "copy.HIM");
  if (trace::SaveTraceFile(mode, path) == trace::SaveOutcome::Saved) {
    if (trace::LoadTraceFile(mode, path, kChannelBytes) != trace::LoadOutcome::Loaded) std::abort();
    // A historical save writes every loaded sample.
    if (mode == trace::kModeHistorical && trace::GetTraceInfo(mode)->nSampleCount != loaded.nSampleCount) std::abort();
  }
  return 0;
}
