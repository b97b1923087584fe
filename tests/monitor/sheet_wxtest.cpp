// The drive-monitor sheet's update cycle under Xvfb, through hubvox: the
// status texts of the connection states, the station list, one read at a
// time with a slow drive, and closing while a read is in flight. A probe
// page that reads u96 stands for the reading pages.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <memory>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "monitorwindows.h"
#include "monitor/core/monitorids.h"
#include "monitor/dminterfacepropertypage.h"
#include "monitor/drivemonitorpropsheet.h"
#include "monitor/mnt2doc.h"
#include "monitor/monitor2view.h"
#include "profile.h"
#include "recordingaccess.h"
#include "shell/core/shellids.h"
#include "shell/core/transfergate.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "stockids.h"
#include "wxresources.h"

namespace {

using testsupport::Connection;

struct ProbeReading : monitor::PageReading {
  // The single value the probe reads, copied from the drive into the reading for display.
  int16_t u96 = 0;
};

// A reading page: reads u96 of the chosen station.
class ProbePage : public CDMInterfacePropertyPage {
 public:
  ProbePage(CDriveMonitorPropSheet* sheet, monitor::DriveAccess* access)
      : CDMInterfacePropertyPage(sheet, 0), m_data(std::make_shared<CDMInterface>(access)) {}

  monitor::PageUpdateTask UpdateFromDrive() override {
    // The task captures its own shared_ptr to the interface, so a read still running keeps the
    // CDMInterface alive even after the page is gone.
    return [data = m_data](const monitor::StationRequest& request) {
      return monitor::UpdateByState<ProbeReading>(request, [&](int16_t station) {
        auto reading = std::make_shared<ProbeReading>();
        short value = 0, status = 0;
        // Any nonzero return from the read marks the reading as failed. The value is copied into
        // u96 in either case.
        reading->readFailed = data->ReadOneFuncCode(station, 96, 250, &value, &status) != 0;
        reading->u96 = value;
        return reading;
      });
    };
  }
  int ShowUpdate(const monitor::PageReading& reading) override {
    // Each shown reading bumps the counter that WaitForShown polls. AskAfterFailedRead is where a
    // failed read turns into the retry/cancel question the tests count.
    ++shown;
    AskAfterFailedRead(reading);
    return reading.result;
  }
  // The sheet calls this on close, so CancelAndWait is what lets the close wait for a read in
  // flight.
  int CancelUpdate() override { return m_data->CancelAndWait(); }
  void OnSetActive() override { m_pSheet->ShowStatus(TRUE); }

  int shown = 0;

 private:
  std::shared_ptr<CDMInterface> m_data;
};

// A short period keeps each test quick; the Pump durations below are multiples of it.
constexpr int kFastPeriodMs = 60;
// The sheet's own pages (I/O, system, alarm history, meters) come first; the
// probe follows them and is shown.
constexpr int kProbePage = 4;

class SheetTest : public monitortest::SheetFrameTest {
 protected:

  // A sheet in a frame of its own with a probe page (and a page that does
  // not read, as the meters), started with a short period.
  void Open(const std::vector<Connection>& connections, monitor::DriveAccess& access, bool meterPage = false) {
    // The connection file is written before the sheet exists so the sheet sees these connections
    // when it starts.
    testsupport::WriteConnectionFile(registry_.settingsFolder(), connections);
    frame_ = new wxFrame(nullptr, wxID_ANY, "sheet");
    // kProbePage is passed as the starting page, so the probe is the page shown first.
    sheet_ = new CDriveMonitorPropSheet(monitor::kTxtSheetCaption, nullptr, kProbePage);
    probe_ = new ProbePage(sheet_, &access);
    sheet_->AddPage(probe_);
    // The meter page is a plain CDMInterfacePropertyPage added after the probe, at index
    // kProbePage + 1.
    if (meterPage) sheet_->AddPage(new CDMInterfacePropertyPage(sheet_, 0));
    sheet_->Start(frame_, kFastPeriodMs);
    frame_->Show();
  }
  wxString Status() { return dynamic_cast<wxStaticText*>(sheet_->FindWindow(monitor::kCtlStatusText))->GetLabel(); }
  bool WaitForStatus(uint32_t textId) {
    wxString text = platform::ui::LoadText(textId);
    // Compares against the loaded text for the id, so the check follows the resource text rather
    // than a literal.
    return shelltest::PumpUntil([&] { return Status() == text; });
  }
  bool WaitForShown(int more) {
    // The goal is relative to the current count: with shown at 2 and more at 3, the loop waits for
    // 5.
    int goal = probe_->shown + more;
    return shelltest::PumpUntil([&] { return probe_->shown >= goal; });
  }

  monitortest::RecordingAccess access_{monitor::ParvioDriveAccess()};
  ProbePage* probe_ = nullptr;
};

TEST_F(SheetTest, StatusTextsFollowTheConnectionState) {
  struct Case {
    const char* name;
    std::vector<Connection> connections;
    const char* fault;  // for station 5 from the start
    uint32_t status;
  } cases[] = {
      {"answering", {{1, 1, 256, "simulator"}}, nullptr, monitor::kTxtStatusRead},
      {"not answering", {{1, 1, 5, "lift"}}, "noreply", monitor::kTxtStatusFailed},
      {"no connection", {{1, 0, 5, "switched off"}}, nullptr, monitor::kTxtStatusOtherState},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Faults are cleared so one case's fault does not carry into the next case's hubvox.
    hubvox_.ClearFaults();
    // The fault is set before Open so the first read of station 5 already fails.
    if (c.fault) hubvox_.Fault("station=5", c.fault);
    Open(c.connections, access_);
    EXPECT_TRUE(WaitForShown(3));
    EXPECT_TRUE(WaitForStatus(c.status)) << Status();
    EXPECT_TRUE(sheet_->IsCycleRunning());
    // Destroying the frame and pumping removes the sheet before the next case opens a new one.
    frame_->Destroy();
    frame_ = nullptr;
    shelltest::Pump(20);
  }
  // No message box is expected in any case, including the not-answering case with its failing
  // station.
  EXPECT_TRUE(messages_->Messages().empty()) << "a station known not to answer is not read";
}

TEST_F(SheetTest, AStationThatStopsAnsweringAsksAndCancelMarksItNotConnected) {
  Open({{1, 1, 5, "lift"}}, access_);
  ASSERT_TRUE(WaitForStatus(monitor::kTxtStatusRead));
  // The fault is injected only after a successful read, so the station stops answering mid-cycle.
  hubvox_.Fault("station=5", "noreply");
  ASSERT_TRUE(WaitForStatus(monitor::kTxtStatusFailed));
  // Retry (the default button): the cycle goes on and asks again.
  ASSERT_TRUE(shelltest::PumpUntil([&] { return messages_->TextIds().size() >= 2; }));
  // Every question so far is the retry question, which shows that retry keeps the cycle asking.
  for (uint32_t id : messages_->TextIds()) EXPECT_EQ(id, monitor::kTxtReadFailedRetry);
  EXPECT_EQ(messages_->Messages()[0].request.type, MB_RETRYCANCEL | MB_ICONWARNING);
  EXPECT_EQ(access_.MostInFlight(), 1) << "one read at a time however long the drive takes";

  // The queued cancel answers the next question. The loop then waits for that question, and the
  // count after it is the baseline.
  messages_->QueueAnswer(IDCANCEL);
  size_t asked = messages_->TextIds().size();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return messages_->TextIds().size() > asked; }));
  asked = messages_->TextIds().size();
  EXPECT_TRUE(WaitForShown(3));
  // No further question after the cancel shows the station is no longer read.
  EXPECT_EQ(messages_->TextIds().size(), asked) << "a station marked not connected is not read";
  EXPECT_EQ(Status(), platform::ui::LoadText(monitor::kTxtStatusFailed));
  // The connection file is read back to check that the cancel saved the not-connected state for
  // connection 1.
  CConnectedSetData file;
  ASSERT_EQ(file.readData(), 0);
  stConnectedSet record{};
  file.getInformation(1, &record);
  EXPECT_EQ(record.nState, kConnectionNotConnected);
}

TEST_F(SheetTest, SwitchingTheStationMovesTheReadsToTheOtherStation) {
  Open({{1, 1, 256, "simulator"}, {3, 1, 7, "lift 7"}}, access_);
  auto* list = dynamic_cast<wxChoice*>(sheet_->FindWindow(platform::ui::ToWxId(monitor::kCtlStationList)));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 2u);
  EXPECT_EQ(list->GetString(0), "No. 1[SIM] simulator");
  EXPECT_EQ(list->GetString(1), "No. 3[  7] lift 7");
  EXPECT_EQ(sheet_->GetConnectionNo(), 1);
  // Baseline for station 7, taken because messages to it may already exist before any reads are
  // moved there.
  int stateCheck = hubvox_.DataMessages("station=7");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return hubvox_.DataMessages("station=256") >= 3; }));
  // While connection 1 is selected, reads go only to station 256.
  EXPECT_EQ(hubvox_.DataMessages("station=7"), stateCheck) << "station 7 is not read";

  list->SetSelection(1);
  // wxChoice::SetSelection sends no event, so the choice event is built and processed by hand to
  // reach the sheet's handler.
  wxCommandEvent change(wxEVT_CHOICE, list->GetId());
  change.SetEventObject(list);
  change.SetInt(1);
  list->GetEventHandler()->ProcessEvent(change);
  EXPECT_EQ(sheet_->GetConnectionNo(), 3);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return hubvox_.DataMessages("station=7") >= stateCheck + 2; }));
  int simulator = hubvox_.DataMessages("station=256");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return hubvox_.DataMessages("station=7") >= stateCheck + 5; }));
  // One more simulator message is allowed for a read that was already running when the switch
  // happened.
  EXPECT_LE(hubvox_.DataMessages("station=256"), simulator + 1) << "a read in flight may end";
}

TEST_F(SheetTest, APageWithoutReadsKeepsTheStatusAndLeavingAPageSwitchesItOff) {
  Open({{1, 1, 256, "simulator"}}, access_, true);
  ASSERT_TRUE(WaitForStatus(monitor::kTxtStatusRead));
  // Index kProbePage + 1 is the meter page added by Open, which does not read.
  sheet_->GetTabControl()->SetSelection(kProbePage + 1);  // the page that does not read
  EXPECT_FALSE(sheet_->IsStatusShown());
  shelltest::Pump(3 * kFastPeriodMs);
  int reads = hubvox_.DataMessages("all");
  shelltest::Pump(5 * kFastPeriodMs);
  // The single extra read allows for one that was in flight when the page changed.
  EXPECT_LE(hubvox_.DataMessages("all"), reads + 1);
  EXPECT_EQ(Status(), platform::ui::LoadText(monitor::kTxtStatusRead));
  EXPECT_TRUE(sheet_->IsCycleRunning());
  sheet_->GetTabControl()->SetSelection(kProbePage);
  EXPECT_TRUE(sheet_->IsStatusShown());
  // Returning to the probe turns reading back on, so new reads arrive.
  EXPECT_TRUE(shelltest::PumpUntil([&] { return hubvox_.DataMessages("all") > reads + 2; }));
}

TEST_F(SheetTest, ClosingDuringASlowReadWaitsForItAndEndsCleanly) {
  Open({{1, 1, 256, "simulator"}}, access_);
  ASSERT_TRUE(WaitForShown(1));
  // A 700 ms delay on every message makes the close likely to land in the middle of a read.
  hubvox_.Fault("all", "delay=700");
  // An odd log size means a begin without its end, so a read is in flight at the moment of the
  // delete.
  ASSERT_TRUE(shelltest::PumpUntil([&] { return access_.Log().size() % 2 == 1; }, 5000)) << "a read in flight";
  // A plain delete destroys the frame at once rather than deferring it, so the sheet's close runs
  // right here.
  delete frame_;  // takes the sheet and its page along
  frame_ = nullptr;
  EXPECT_FALSE(CTransferGate::Instance().IsBusy()) << "the close waited for the read; no worker was left to end alone";
  std::vector<std::string> log = access_.Log();
  ASSERT_FALSE(log.empty());
  // The even size shows every begun read also logged its end before delete returned.
  EXPECT_EQ(log.size() % 2, 0u) << "the read ended before the window went";
  EXPECT_EQ(access_.MostInFlight(), 1);
  shelltest::Pump(100);
}

// The window as the main window opens it: its drive-monitor command and the
// Yes of its alarm question.
class MonitorWindowTest : public monitortest::MainWindowTest {
 protected:
  // Gives the test its own program folder, whose Kemrin.INI the alarm test writes.
  testsupport::ProgramFolderCopy program_;
};

TEST_F(MonitorWindowTest, DriveMonitorCommandOpensTheSheet) {
  testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, 256, "simulator"}}, 1);
  ASSERT_TRUE(Start());
  shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdDriveMonitor);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() != nullptr; }));
  CDriveMonitorPropSheet* sheet = FirstView()->GetSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->IsShown());
  EXPECT_EQ(sheet->GetConnectionNo(), 1);
  EXPECT_TRUE(shelltest::MainFrame()->IsMonitorOpen());
  wxStaticText* status = dynamic_cast<wxStaticText*>(sheet->FindWindow(monitor::kCtlStatusText));
  ASSERT_NE(status, nullptr);
  // Waits up to 3 s for the status to leave its initial "?". The result is not checked; it only
  // gives the picture a settled status.
  shelltest::PumpUntil([&] { return status->GetLabel() != "?"; }, 3000);
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                           testsupport::ArtifactFolder() + "monitor-drive-monitor.png"));
  EXPECT_TRUE(messages_->Messages().empty());
}

TEST_F(MonitorWindowTest, YesToTheAlarmQuestionOpensTheDriveMonitor) {
  // A poll period above the alarm timer's lets the alarm timer see every poll.
  platform::Profile::Write(program_.file("Kemrin.INI"), "Amp", "C_CheckInterval",
                           std::to_string(2 * shell::kAlarmPeriodMs).c_str());
  WriteSetting("Amp", "ConnectionCheck", "1");
  testsupport::WriteConnectionFile(registry_.settingsFolder(), {{2, 1, 5, "lift"}}, 2);
  ASSERT_TRUE(Start());
  messages_->QueueAnswer(IDYES);
  // The alarm status fault is set after the queued IDYES, so the alarm question is answered Yes.
  hubvox_.Fault("station=5", "status=0x0001");  // the drive reports an alarm
  ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() != nullptr; }, 8000))
      << testing::PrintToString(messages_->TextIds()) << " " << hubvox_.Must("stats");
  EXPECT_TRUE(messages_->Saw(shell::kTxtAlarmQuestion));
  // The opened sheet is on connection 2, the one whose drive reported the alarm.
  EXPECT_EQ(FirstView()->GetSheet()->GetConnectionNo(), 2);
}

}  // namespace
