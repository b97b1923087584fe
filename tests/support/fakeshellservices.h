// A stand-in for the main window's services, so that a window or a core
// can be tested without the application's main window: the open window
// kinds and the connection check are set by the test, and every call is
// counted. Link the shell core (tavrel_shell_core) to use it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "shell/core/shellservices.h"

namespace testsupport {

class FakeShellServices : public shell::ShellServices {
 public:
  // Extensions of the kinds shown as open (upper case, ".MN2").
  std::set<std::string> openKinds;
  bool connectionCheck = false;
  bool confirmAnswer = true;

  std::vector<std::string> opened;         // OpenKind calls
  std::vector<bool> suspensions;           // SuspendPolling calls, in order
  std::vector<bool> connectionCheckCalls;  // SetConnectionCheck calls
  int confirmQuestions = 0;
  int paneRefreshes = 0;
  bool pollingOn = true;
  bool concealAnswer = true;                // RequestConcealLevel's answer
  std::vector<int> concealRequests;         // its levels, in order
  shell::NewDataChoice newDataChoice;       // NextNewDataChoice's answer

  bool trialRunEnabled = true;
  std::vector<int> postedCommands;  // PostCommand calls

  bool IsKindOpen(const std::string& ext) const override { return openKinds.count(Upper(ext)) != 0; }
  bool OpenKind(const std::string& ext) override {
    opened.push_back(Upper(ext));
    openKinds.insert(Upper(ext));
    return true;
  }
  bool ConfirmLinkInUse() override {
    ++confirmQuestions;
    return confirmAnswer;
  }
  bool IsConnectionCheckOn() const override { return connectionCheck; }
  void SetConnectionCheck(bool on, bool) override {
    connectionCheckCalls.push_back(on);
    connectionCheck = on;
  }
  bool SuspendPolling(bool suspend) override {
    suspensions.push_back(suspend);
    pollingOn = !suspend;
    return pollingOn;
  }
  void RefreshStationPane() override { ++paneRefreshes; }
  bool RequestConcealLevel(int level) override {
    concealRequests.push_back(level);
    return concealAnswer;
  }
  shell::NewDataChoice NextNewDataChoice() const override { return newDataChoice; }

  void PostCommand(int commandId) override { postedCommands.push_back(commandId); }
  bool IsTrialRunEnabled() const override { return trialRunEnabled; }

 private:
  static std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
  }
};

}  // namespace testsupport
