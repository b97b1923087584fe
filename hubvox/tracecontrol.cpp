// The control command "trace": the state of a simulated drive's traces and
// the switches of its trace simulation.
#include "server.h"

namespace hubvox {

// trace <station> [clock=free|real] [length=N] [prepare=MS] [buffer=N]
//       [limit=N] [gap] [rearm=N]
std::string Server::Trace(const std::vector<std::string>& w) {
  // Settings apply in order, straight to the drive's trace; the first one that fails returns an
  // error, but the settings before it stay applied.
  long long station = 0;
  if (w.size() < 2 || !ControlNumber(w[1], 0, 65535, station))
    return "error usage: trace <station> [clock=free|real] [length=N] [prepare=MS] [buffer=N] [limit=N] [gap] [rearm=N]";
  TraceSimulation& trace = DriveFor(static_cast<int>(station)).trace;
  for (size_t i = 2; i < w.size(); ++i) {
    const std::string& setting = w[i];
    // Without '=', find gives npos, so the key is the whole word and the value is empty; "gap" is
    // accepted only in that bare form, so "gap=1" falls through to the error.
    const size_t eq = setting.find('=');
    const std::string key = setting.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : setting.substr(eq + 1);
    long long n = 0;
    if (key == "gap" && eq == std::string::npos) trace.ForceGap();
    else if (key == "clock" && (value == "free" || value == "real")) trace.SetFreeRunning(value == "free");
    else if (key == "length" && ControlNumber(value, 0, 65535, n)) trace.SetHistoricalLength(static_cast<uint32_t>(n));
    else if (key == "prepare" && ControlNumber(value, 0, 3600000, n)) trace.SetPreparingTime(static_cast<int>(n));
    else if (key == "buffer" && ControlNumber(value, 10, 1 << 24, n)) trace.SetBufferSamples(static_cast<uint32_t>(n));
    else if (key == "limit" && ControlNumber(value, 0, 1LL << 40, n)) trace.SetLimit(static_cast<uint64_t>(n));
    else if (key == "rearm" && ControlNumber(value, 1, 1 << 20, n)) trace.RearmAfter(static_cast<int>(n));
    else return "error bad trace setting \"" + setting + "\"";
  }
  // With no settings at all, the answer is just the description, so "trace <station>" also works
  // as a query.
  return "ok " + trace.Describe();
}

}  // namespace hubvox
