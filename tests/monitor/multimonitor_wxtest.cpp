// The multi-monitor window as the main window opens it, through hubvox:
// every configured station's row with its own values, the item choice kept
// across a restart, a silent station's question.
#include <gtest/gtest.h>
#include <wx/checklst.h>

#include "connectionfile.h"
#include "flexgrid.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "monitor/core/monitorids.h"
#include "monitor/multimonitordlg.h"
#include "monitor/multimonitordoc.h"
#include "monitor/multimonitorview.h"
#include "shell/core/appsettings.h"
#include "shell/core/shellids.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shell/doctemplate.h"
#include "shelltest.h"
#include "testsupport.h"

namespace {

using testsupport::Connection;

class MultiMonitorTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    WriteSetting("Pelvok", "InitialMenu", "0");
    testsupport::WriteConnectionFile(registry_.settingsFolder(),
                                     {{1, 1, 1, "Car A"}, {2, 1, 2, "Car B"}, {4, 0, 4, "Car D (not in use)"},
                                      {5, 1, 256, "Simulator"}},
                                     1);
  }
  void TearDown() override { ShutDown(); }

  static CMultiMonitorView* FirstView() {
    for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
      if (dynamic_cast<CMultiMonitorDoc*>(doc)) return dynamic_cast<CMultiMonitorView*>(doc->GetFirstView());
    return nullptr;
  }
  CMultiMonitorDlg* Open() {
    shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdMultiMonitor);
    if (!shelltest::PumpUntil([&] { return FirstView() != nullptr; })) return nullptr;
    return FirstView()->GetDialog();
  }
  static wxString Cell(CMultiMonitorDlg* dialog, int row, int col) {
    return dialog->Grid()->GetTextMatrix(row, col);
  }

  testsupport::HubvoxProcess hubvox_;
};

TEST_F(MultiMonitorTest, EveryStationShowsItsOwnRowAndValues) {
  hubvox_.SetCode(2, "y99", 3);
  hubvox_.SetCode(2, "S01", 10000);
  hubvox_.SetCode(2, "S06", 1);  // car B runs forward at half speed
  ASSERT_TRUE(Start());
  CMultiMonitorDlg* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Cell(dialog, 2, 5) == "750.0"; }, 8000));
  EXPECT_EQ(Cell(dialog, 0, 1), "Name");
  EXPECT_EQ(Cell(dialog, 1, 1), "Car A");
  EXPECT_EQ(Cell(dialog, 1, 2), "1");
  EXPECT_EQ(Cell(dialog, 1, 3), "STOP");
  EXPECT_EQ(Cell(dialog, 2, 3), "FWD");
  EXPECT_EQ(Cell(dialog, 2, 6), "25.00");
  EXPECT_NE(Cell(dialog, 1, 9), Cell(dialog, 2, 9));  // heat sinks of their own
  EXPECT_EQ(Cell(dialog, 5, 2), "SIM");
  EXPECT_EQ(Cell(dialog, 4, 0), "4");
  EXPECT_EQ(Cell(dialog, 4, 1), "");  // not in use: its number only
  EXPECT_EQ(Cell(dialog, 3, 1), "");
  EXPECT_TRUE(messages_->Messages().empty());
  shelltest::Pump(300);
  shelltest::SaveWindowPicture(FirstView()->GetFrame(), testsupport::ArtifactFolder() + "monitor-multimonitor.png");
}

TEST_F(MultiMonitorTest, TheItemChoiceSurvivesARestart) {
  ASSERT_TRUE(Start());
  CMultiMonitorDlg* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  const int columns = dialog->UsedColumns();
  EXPECT_EQ(columns, 12);  // the number column and eleven items
  shelltest::ModalScript script;
  script.Then([](wxDialog* items) {
    auto* list = shelltest::Control<wxCheckListBox>(items, monitor::kCtlMultiItemList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 9u);  // name and station are always shown
    list->Check(0, false);             // Status
    list->Check(2, false);             // Speed
    shelltest::ClickButton(items, wxID_OK);
  });
  wxCommandEvent click(wxEVT_BUTTON, monitor::kCtlMultiSelectItems);
  dialog->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(script.Done());
  ASSERT_TRUE(shelltest::PumpUntil([&] { return dialog->UsedColumns() == columns - 2; }, 5000));
  EXPECT_EQ(Cell(dialog, 0, 3), "Run");
  EXPECT_EQ(ReadSettingInt("MultiMonitorListItem", "Check2", 1), 0);
  EXPECT_EQ(ReadSettingInt("MultiMonitorListItem", "Check4", 1), 0);
  ShutDown();

  ASSERT_TRUE(Start());
  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->UsedColumns(), columns - 2);
  EXPECT_EQ(Cell(dialog, 0, 3), "Run");
}

TEST_F(MultiMonitorTest, AStationFallingSilentIsAskedAboutAndCancelMarksItNotConnected) {
  ASSERT_TRUE(Start());
  CMultiMonitorDlg* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Cell(dialog, 2, 3) == "STOP"; }, 8000));
  hubvox_.Fault("station=2", "noreply");
  messages_->QueueAnswer(IDCANCEL);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return messages_->Saw(monitor::kTxtMultiReadFailedRetry); }, 15000));
  CConnectedSetData connections;
  ASSERT_TRUE(shelltest::PumpUntil([&] {
    stConnectedSet record{};
    return connections.readData() == 0 && connections.getInformation(2, &record) == 0 &&
           record.nState == kConnectionNotConnected;
  }));
  // From now on the row shows without a read: name and station, no values.
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Cell(dialog, 2, 3).empty(); }, 5000));
  EXPECT_EQ(Cell(dialog, 2, 1), "Car B");
  EXPECT_EQ(Cell(dialog, 1, 3), "STOP");
}

}  // namespace
