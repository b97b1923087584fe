// The drive-monitor pages against the installed language module: every
// control a page looks up is there with the class the page expects.
#include <gtest/gtest.h>

#include "dialogcontract.h"
#include "monitor/core/drivebreakdownmntdata.h"
#include "monitor/core/drivesystemmntdata.h"
#include "monitor/core/monitorids.h"
#include "shelltest.h"

namespace {

using shelltest::ControlContract;

std::vector<ControlContract> PageContracts() {
  std::vector<ControlContract> rows;
  auto io = [&rows](const monitor::IoItemIds& ids) {
    rows.push_back({monitor::kIddIoPage, ids.lamp, "wxStaticBitmap"});
    rows.push_back({monitor::kIddIoPage, ids.caption, "wxStaticText"});
    rows.push_back({monitor::kIddIoPage, ids.function, "unknown"});
    rows.push_back({monitor::kIddIoPage, ids.contact, "unknown"});
  };
  for (const auto& ids : monitor::kIoItemIdsX) io(ids);
  for (const auto& ids : monitor::kIoItemIdsY) io(ids);
  for (const monitor::SystemMonitorRow& row : monitor::kSystemMonitorTable) {
    rows.push_back({monitor::kIddSystemPage, row.label, "wxStaticText"});
    rows.push_back({monitor::kIddSystemPage, row.value, "wxStaticText"});
  }
  for (int r = 0; r < monitor::kAlarmCurrentRows; ++r) {
    rows.push_back({monitor::kIddAlarmPage, monitor::kCtlCurrentLabelFirst + r, "wxStaticText"});
    rows.push_back({monitor::kIddAlarmPage, monitor::kCtlCurrentValueFirst + r, "unknown"});
  }
  for (int r = 0; r < monitor::kAlarmHistoryRows; ++r) {
    rows.push_back({monitor::kIddAlarmPage, monitor::kCtlHistoryLabelFirst + r, "wxStaticText"});
    rows.push_back({monitor::kIddAlarmPage, monitor::kCtlHistoryValueFirst + r, "unknown"});
  }
  rows.push_back({monitor::kIddAlarmPage, monitor::kCtlAlarmCount, "unknown"});
  rows.push_back({monitor::kIddAlarmPage, monitor::kCtlPositionList, "wxChoice"});
  rows.push_back({monitor::kIddAlarmPage, monitor::kCtlItemTable, "unknown"});
  for (int command : {monitor::kCmdResetAlarm, monitor::kCmdInitHistory, monitor::kCmdPrintAlarms, monitor::kCmdSaveCsv})
    rows.push_back({monitor::kIddAlarmPage, command, "wxButton"});
  return rows;
}

TEST(MonitorContract, EveryControlThePagesLookUpIsThere) {
  ASSERT_TRUE(shelltest::InstallLanguageModule());
  shelltest::ExpectDialogContract(PageContracts());
}

}  // namespace
