// The main frame's connection-check settings: the polling period from
// "Kemrin.INI" and the on/off switch the user keeps in "LoaderSetting.INI".
#pragma once

#include <atomic>

class CConnectionCheck {
 public:
  CConnectionCheck();
  virtual ~CConnectionCheck() = default;

  bool IsEnabled() const { return m_enabled.load(); }
  int GetInterval() const { return m_interval; }
  // Stores and saves the switch; turning it off with notify set tells the
  // user that the stations are no longer checked.
  void SetEnabled(bool on, bool notify);

 private:
  int m_interval;
  std::atomic<bool> m_enabled;
};
