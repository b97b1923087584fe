/*
 * Chooses how a trace document is saved from the extension of the file name and the trace mode.
 * CSV is recognised first, then the mode's own extension; anything else is reported as another
 * extension. For example, "a.rtm" in historical mode, or a name without a dot, gives
 * OtherExtension.
 */
#include "trace/core/tracedocument.h"

#include "paths.h"
#include "trace/core/traceids.h"

namespace trace {

SaveFormat SaveFormatOf(const std::string& path, int mode) {
  const std::string name = platform::FileNameOf(path);
  const size_t dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  auto has = [&](const char* text) { return ext.find(text) != std::string::npos; };
  if (has("CSV") || has("csv")) return SaveFormat::Csv;
  const bool own = IsRealTime(mode) ? has("RTM") || has("rtm") : has("HIM") || has("him");
  return own ? SaveFormat::TraceFile : SaveFormat::OtherExtension;
}

}  // namespace trace
