/*
 * Reads the check period and switch when constructed; SetEnabled swaps the switch atomically and
 * writes it back to the settings file.
 */
#include "connectioncheck.h"

#include "appsettings.h"
#include "messages.h"
#include "shellids.h"

namespace {
constexpr int kDefaultIntervalMs = 1000;
}

CConnectionCheck::CConnectionCheck()
    : m_interval(ReadAppIniInt("Amp", "C_CheckInterval", kDefaultIntervalMs)),
      m_enabled(ReadSettingInt("Amp", "ConnectionCheck", 0) != 0) {}

void CConnectionCheck::SetEnabled(bool on, bool notify) {
  bool was = m_enabled.exchange(on);
  WriteSettingInt("Amp", "ConnectionCheck", on ? 1 : 0);
  // Only a change from on to off is told, so switching off twice tells the user once.
  if (was && !on && notify) MsgBoxId(shell::kTxtConnectionCheckOff, MB_OK);
}
