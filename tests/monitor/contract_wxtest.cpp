// The drive-monitor pages and windows against the installed language module: every
// control a page or window looks up is there with the class the page expects.
#include <gtest/gtest.h>

#include "dialogcontract.h"
#include "monitor/core/drivebreakdownmntdata.h"
#include "monitor/core/drivesystemmntdata.h"
#include "monitor/core/monitorids.h"
#include "shelltest.h"

namespace {

using shelltest::ControlContract;

// Each row names a dialog, a control id in it and the class name the pages expect; several rows
// give the class as "unknown".
std::vector<ControlContract> PageContracts() {
  std::vector<ControlContract> rows;
  // Each I/O item gives four rows: its lamp bitmap, caption text, function and contact. The X and
  // Y tables are both passed through it.
  auto io = [&rows](const monitor::IoItemIds& ids) {
    rows.push_back({monitor::kIddIoPage, ids.lamp, "wxStaticBitmap"});
    rows.push_back({monitor::kIddIoPage, ids.caption, "wxStaticText"});
    rows.push_back({monitor::kIddIoPage, ids.function, "unknown"});
    rows.push_back({monitor::kIddIoPage, ids.contact, "unknown"});
  };
  for (const auto& ids : monitor::kIoItemIdsX) io(ids);
  for (const auto& ids : monitor::kIoItemIdsY) io(ids);
  // Every row of the system monitor table gives a label text and a value text on the system page.
  for (const monitor::SystemMonitorRow& row : monitor::kSystemMonitorTable) {
    rows.push_back({monitor::kIddSystemPage, row.label, "wxStaticText"});
    rows.push_back({monitor::kIddSystemPage, row.value, "wxStaticText"});
  }
  // Alarm rows use consecutive ids. With three rows, for example, the labels are
  // kCtlCurrentLabelFirst, +1 and +2, and the values follow the same pattern from their own First
  // constant.
  for (int r = 0; r < monitor::kAlarmCurrentRows; ++r) {
    rows.push_back({monitor::kIddAlarmPage, monitor::kCtlCurrentLabelFirst + r, "wxStaticText"});
    rows.push_back({monitor::kIddAlarmPage, monitor::kCtlCurrentValueFirst + r, "unknown"});
  }
  for (int r = 0; r < monitor::kAlarmHistoryRows; ++r) {
    rows.push_back({monitor::kIddAlarmPage, monitor::kCtlHistoryLabelFirst + r, "wxStaticText"});
    rows.push_back({monitor::kIddAlarmPage, monitor::kCtlHistoryValueFirst + r, "unknown"});
  }
  // The alarm page's single controls, then its four command buttons.
  rows.push_back({monitor::kIddAlarmPage, monitor::kCtlAlarmCount, "unknown"});
  rows.push_back({monitor::kIddAlarmPage, monitor::kCtlPositionList, "wxChoice"});
  rows.push_back({monitor::kIddAlarmPage, monitor::kCtlItemTable, "unknown"});
  for (int command : {monitor::kCmdResetAlarm, monitor::kCmdInitHistory, monitor::kCmdPrintAlarms, monitor::kCmdSaveCsv})
    rows.push_back({monitor::kIddAlarmPage, command, "wxButton"});
  return rows;
}

// Rows for the multi-monitor window, its item picker and the trial-run window.
std::vector<ControlContract> WindowContracts() {
  using namespace monitor;
  std::vector<ControlContract> rows = {
      {kIddMultiMonitor, kCtlMultiGrid, "unknown"},
      {kIddMultiMonitor, kCtlMultiSelectItems, "wxButton"},
      {kIddMultiMonitor, kCtlMultiClose, "wxButton"},
      {kIddMultiMonitorItems, kCtlMultiItemList, "wxCheckListBox"},
      {kIddTrialRun, kCtlTrialStation, "wxChoice"},
      {kIddTrialRun, kCtlTrialStatusText, "wxStaticText"},
      {kIddTrialRun, kCtlTrialDriveStatus, "wxStaticText"},
      {kIddTrialRun, kCtlTrialOperationMonitor, "wxChoice"},
      {kIddTrialRun, kCtlTrialSevenSeg, "unknown"},
      {kIddTrialRun, kCtlTrialOperationUnit, "wxStaticText"},
      {kIddTrialRun, kCtlTrialSpeedUnit, "wxStaticText"},
      {kIddTrialRun, kCtlTrialSwitchList, "wxChoice"},
      {kIddTrialRun, kCtlTrialReconnect, "wxButton"},
      {kIddTrialRun, kCtlTrialClose, "wxButton"},
  };
  // The literal 3 indexes kCtlTrialMonitorList and kCtlTrialMonitorValue; each of the three
  // monitor lines is a choice paired with a value text.
  for (int k = 0; k < 3; ++k) {
    rows.push_back({kIddTrialRun, kCtlTrialMonitorList[k], "wxChoice"});
    rows.push_back({kIddTrialRun, kCtlTrialMonitorValue[k], "wxStaticText"});
  }
  // Speed, acceleration and deceleration each have a text box here and a spin button in the next
  // loop.
  for (int id : {kCtlTrialSpeed, kCtlTrialAcceleration, kCtlTrialDeceleration})
    rows.push_back({kIddTrialRun, id, "wxTextCtrl"});
  for (int id : {kCtlTrialSpeedSpin, kCtlTrialAccelerationSpin, kCtlTrialDecelerationSpin})
    rows.push_back({kIddTrialRun, id, "wxSpinButton"});
  // The command controls of the trial-run window are toggle buttons.
  for (int id : {kCtlTrialWrite, kCtlTrialSwitch, kCtlTrialForward, kCtlTrialReverse, kCtlTrialStop, kCtlTrialReset})
    rows.push_back({kIddTrialRun, id, "wxToggleButton"});
  // Each item toggle comes with a function text and a contact text, indexed in step.
  for (int n = 0; n < kTrialItemToggles; ++n) {
    rows.push_back({kIddTrialRun, kCtlTrialItemToggle[n], "wxToggleButton"});
    rows.push_back({kIddTrialRun, kCtlTrialItemFunction[n], "wxStaticText"});
    rows.push_back({kIddTrialRun, kCtlTrialItemContact[n], "wxStaticText"});
  }
  return rows;
}

// The module is installed first; if that fails, ASSERT stops the test before any contract is
// checked.
TEST(MonitorContract, EveryControlThePagesLookUpIsThere) {
  ASSERT_TRUE(shelltest::InstallLanguageModule());
  shelltest::ExpectDialogContract(PageContracts());
}

// The windows are checked with the same installed module, as a separate test.
TEST(MonitorContract, EveryControlTheMultiMonitorAndTrialRunWindowsLookUpIsThere) {
  ASSERT_TRUE(shelltest::InstallLanguageModule());
  shelltest::ExpectDialogContract(WindowContracts());
}

}  // namespace
