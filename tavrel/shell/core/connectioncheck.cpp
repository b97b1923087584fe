/*
 * Reads the check period and switch at construction, saves the switch on each change, and lets
 * Probe read one station only while the switch is on.
 */
#include "shell/core/connectioncheck.h"

#include <algorithm>

#include "shell/core/appsettings.h"
#include "shell/core/messages.h"
#include "parvio.h"
#include "shell/core/shellids.h"

namespace {
constexpr int kDefaultIntervalMs = 1000;
constexpr int kShortestIntervalMs = 1;  // a timer needs a period
}  // namespace

CConnectionCheck::CConnectionCheck()
    : m_interval(std::max(kShortestIntervalMs, ReadAppIniInt("Amp", "C_CheckInterval", kDefaultIntervalMs))),
      m_enabled(ReadSettingInt("Amp", "ConnectionCheck", 0) != 0) {}

void CConnectionCheck::SetEnabled(bool on, bool notify) {
  bool was = m_enabled.exchange(on);
  WriteSettingInt("Amp", "ConnectionCheck", on ? 1 : 0);
  if (was && !on && notify) MsgBoxId(shell::kTxtConnectionCheckOff, MB_OK);
}

int CConnectionCheck::Probe(int16_t station, uint8_t* statusByte) const {
  if (!IsEnabled()) return 1;
  int16_t value = 0, status = 0;
  // Any nonzero result from the read counts as a failure, and *statusByte is left untouched.
  if (srvPrd_Para_OneFuncComRd(station, shell::kProbeCode, shell::kProbeGroup, &value, &status) != 0) return -1;
  // A null statusByte still reports success.
  if (statusByte) *statusByte = static_cast<uint8_t>(status & 0xFF);
  return 0;
}
