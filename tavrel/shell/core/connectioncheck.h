// The main frame's connection-check settings: the polling period from
// "Kemrin.INI" and the on/off switch the user keeps in "LoaderSetting.INI",
// and the probe that reads one station while the check is on.
#pragma once

#include <atomic>
#include <cstdint>

class CConnectionCheck {
 public:
  CConnectionCheck();
  virtual ~CConnectionCheck() = default;

  bool IsEnabled() const { return m_enabled.load(); }
  int GetInterval() const { return m_interval; }
  // Stores and saves the switch; turning it off with notify set tells the
  // user that the stations are no longer checked.
  void SetEnabled(bool on, bool notify);

  // Reads u96 from the station: 1 without a read while the check is off,
  // -1 for a failed read, 0 with the low byte of the reply's status word
  // in *statusByte. Runs on the polling worker.
  int Probe(int16_t station, uint8_t* statusByte) const;

 private:
  int m_interval;
  std::atomic<bool> m_enabled;
};
