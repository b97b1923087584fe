// What a window needs of the main window, without naming it: whether a
// window kind is open, opening one, the questions before a trace takes the
// drive link, the connection check and the station polling, and its
// commands. CMainFrame
// implements it; a window gets a reference (CTavrelDoc::Services() for a
// document's views) and hands it on to its dialogs and its core; a test
// passes a fake (tests/support/fakeshellservices.h).
#pragma once

#include <string>

namespace shell {

// What the new-data command chose for the next new parameter document.
struct NewDataChoice {
  int groupCount = 0;
  std::string initialDataPath;
  int regionIndex = 0;
};

class ShellServices {
 public:
  virtual ~ShellServices() = default;

  // Window kinds by their filter extension (shell::kExt..., any case).
  virtual bool IsKindOpen(const std::string& ext) const = 0;
  // A new window of the kind; false when none came into being.
  virtual bool OpenKind(const std::string& ext) = 0;

  // Asks question 14430 while another window uses the drive link or the
  // connection check is on; true to go on (without asking otherwise).
  virtual bool ConfirmLinkInUse() = 0;

  // The connection check of the main window; switching it off waits for a
  // running probe, and with notify tells the user it is off.
  virtual bool IsConnectionCheckOn() const = 0;
  virtual void SetConnectionCheck(bool on, bool notify) = 0;

  // Stops (true) or resumes (false) the station polling; stopping waits
  // until a running probe has finished. Returns the new polling switch.
  // Prefer PollingPause, which resumes on every way out.
  virtual bool SuspendPolling(bool suspend) = 0;

  // Status pane 2 again from the last poll.
  virtual void RefreshStationPane() = 0;

  // Asks for the access code of concealed level 1 or 2 (or hides it again);
  // true when the level's codes are now shown.
  virtual bool RequestConcealLevel(int level) = 0;
  virtual NewDataChoice NextNewDataChoice() const = 0;

  // Posts a command (the system's number) to the main window, as its menu
  // or tool bar would: it runs once the caller has returned.
  virtual void PostCommand(int commandId) = 0;
  // Whether the installation offers the trial run ("Kemrin.INI").
  virtual bool IsTrialRunEnabled() const = 0;

  bool IsTrialOpen() const;
  bool IsMonitorOpen() const;
  // A parameter, trace, drive-monitor, trial-run or multi-monitor window.
  bool IsAnyToolWindowOpen() const;
  bool IsTraceWindowOpen() const;

 private:
  friend class PollingPause;
  int m_pauses = 0;
};

// Station polling stays off while the object lives and resumes when it
// goes, however the scope is left (return, error, exception). Pauses may
// nest: polling resumes with the last of them.
//   shell::PollingPause pause(services);
//   ... write to the drive ...
class PollingPause {
 public:
  explicit PollingPause(ShellServices& services);
  ~PollingPause();
  PollingPause(const PollingPause&) = delete;
  PollingPause& operator=(const PollingPause&) = delete;

 private:
  ShellServices& m_services;
};

}  // namespace shell
