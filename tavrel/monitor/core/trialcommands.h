// What the trial-run window decides without a window: the command word
// its toggles stand for, what the reply status of a read allows, the
// speed and time steps of the spins and the ranges of the writes, and the
// texts of a terminal's function.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "monitor/core/trialdata.h"

namespace monitor {

inline constexpr uint16_t kCommandForward = 0x0001;
inline constexpr uint16_t kCommandReverse = 0x0002;
inline constexpr uint16_t kReplyOperationAllowed = 0x08;
inline constexpr uint16_t kReplySettingAllowed = 0x10;

struct ToggleState {
  bool enabled = false;
  bool pressed = false;
  bool Active() const { return enabled && pressed; }
};

// The toggles the command word is made of.
struct CommandToggles {
  ToggleState forward, reverse, stop;
  std::array<ToggleState, kTrialOperationItems> items{};
};

// From the stored word: bit 0 and 1 from forward and reverse when they are
// enabled, both cleared by stop, each operable item's bit from its toggle.
uint16_t ComposeCommandWord(uint16_t stored, const CommandToggles& toggles, const CTrialData& data);

// What a read's reply status allows.
struct TrialEnables {
  bool operation = false;    // forward, reverse, stop and the item toggles
  bool setting = false;      // the speed instruction and its write
  bool times = false;        // acceleration and deceleration
  int switchPosition = 0;    // the position the drive's switch is in
};
TrialEnables EnablesOf(uint16_t replyStatus, bool accDecWritable);

// The value a spin step gives, as the edit shows it; nothing outside 0 to
// maximum. perUnit: whole units written "%ld".
std::optional<std::string> SpinStep(const std::string& text, int delta, int format, double maximum, bool perUnit);

// A typed value within 0 to maximum; nothing for a text that is no number
// or a value outside.
std::optional<double> ValueInRange(const std::string& text, double maximum);

// The function number of a terminal's function value and whether the
// terminal is normally closed (values from 1000 on).
struct TerminalFunction {
  int number = 0;
  bool closed = false;
};
TerminalFunction TerminalFunctionOf(uint16_t value);

}  // namespace monitor
