/*
 * Builds the command word from the trial-run window's toggle states and reads the permissions and
 * switch position out of a reply status. It also steps and checks the numbers typed into the spins
 * and splits a terminal's function value. No function keeps state; ComposeCommandWord asks
 * CTrialData only which bit each operation item drives, through SetOperationBit.
 */
#include "monitor/core/trialcommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "parvio/attributes.h"
#include "textformat.h"

namespace monitor {

// Starts from the stored word, so bits that no toggle owns keep their value. A disabled forward or
// reverse toggle leaves its bit as stored, and stop is applied last, so it wins over both.
// Example: stored 0x0001 with reverse enabled and pressed and stop inactive gives 0x0003.
uint16_t ComposeCommandWord(uint16_t stored, const CommandToggles& toggles, const CTrialData& data) {
  uint16_t word = stored;
  if (toggles.forward.enabled) word = toggles.forward.pressed ? (word | kCommandForward) : (word & ~kCommandForward);
  if (toggles.reverse.enabled) word = toggles.reverse.pressed ? (word | kCommandReverse) : (word & ~kCommandReverse);
  if (toggles.stop.Active()) word &= static_cast<uint16_t>(~(kCommandForward | kCommandReverse));
  // SetOperationBit works on a short, so the word goes through a signed copy and back. Items that
  // are not operable leave their bit unchanged.
  auto signedWord = static_cast<short>(word);
  for (int n = 1; n <= kTrialOperationItems; ++n)
    data.SetOperationBit(n, &signedWord, toggles.items[n - 1].Active() ? TRUE : FALSE);
  return static_cast<uint16_t>(signedWord);
}

TrialEnables EnablesOf(uint16_t replyStatus, bool accDecWritable) {
  TrialEnables enables;
  enables.operation = (replyStatus & kReplyOperationAllowed) != 0;
  enables.setting = (replyStatus & kReplySettingAllowed) != 0;
  // Times need both the setting bit and accDecWritable.
  enables.times = enables.setting && accDecWritable;
  // Bits 3 and 4 hold the switch with its positions 1 and 2 the other way round.
  const int bits = (replyStatus >> 3) & 3;
  // Example: bits 01 give position 2 and bits 10 give 1, while 00 and 11 stay 0 and 3.
  enables.switchPosition = bits == 1 ? 2 : bits == 2 ? 1 : bits;
  return enables;
}

namespace {

// Accepts only a whole text that holds one finite number, with trailing spaces allowed: "1.5 "
// gives 1.5, while "1.5x", an empty text or an overflowing value give nothing. errno is cleared
// first, so a stale error does not reject a good parse.
std::optional<double> Number(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(start, &end);
  if (end == start || errno != 0 || !std::isfinite(value)) return std::nullopt;
  while (*end == ' ') ++end;
  if (*end != '\0') return std::nullopt;
  return value;
}

}  // namespace

// A text that is no number counts as 0. The step is the scale that srvPrd_wZokusei_XRd reports for
// the format, or 1 per unit and 0.01 otherwise when it reports none. Example: "10.00", delta 1, no
// scale and maximum 60 give "10.01"; from "60.00" a step up gives nothing.
std::optional<std::string> SpinStep(const std::string& text, int delta, int format, double maximum, bool perUnit) {
  const double value = Number(text).value_or(0.0);
  double scale = 0;
  double decoded = 0;
  srvPrd_wZokusei_XRd(static_cast<WORD>(format), 0, &decoded, value, nullptr, nullptr, &scale, nullptr, 0, 0, 0, 0);
  if (scale <= 0) scale = perUnit ? 1.0 : 0.01;
  const double next = delta > 0 ? value + scale : value - scale;
  const double limit = perUnit ? std::floor(maximum) : maximum;
  if (next < 0 || next > limit + 1e-9) return std::nullopt;
  if (perUnit) return platform::Format("%ld", std::lround(next));
  return platform::Format("%.2lf", next);
}

std::optional<double> ValueInRange(const std::string& text, double maximum) {
  const std::optional<double> value = Number(text);
  // The 1e-9 margin lets a value typed exactly at maximum pass despite rounding.
  if (!value || *value < 0 || *value > maximum + 1e-9) return std::nullopt;
  return value;
}

TerminalFunction TerminalFunctionOf(uint16_t value) {
  // From kFunctionClosedBase on, the base is taken off and the mask applied; below it, the value
  // is the number unchanged.
  if (value >= kFunctionClosedBase) return {(value - kFunctionClosedBase) & kFunctionNumberMask, true};
  return {value, false};
}

}  // namespace monitor
