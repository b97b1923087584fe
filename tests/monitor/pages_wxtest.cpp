// The pages of the drive-monitor sheet against hubvox's simulated drive:
// I/O lamps and functions, system entries, the alarm history with its
// reset, clear, CSV file and printout; pictures of the three pages; and
// closing the window while a slow read is in flight.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <string>

#include "connectionfile.h"
#include "controls/coloredit.h"
#include "controls/colorstatic.h"
#include "fakeshellservices.h"
#include "flexgrid.h"
#include "profile.h"
#include "hubvoxfixture.h"
#include "monitorwindows.h"
#include "printdialog.h"
#include "monitor/core/monitorids.h"
#include "controls/listprinter.h"
#include "monitor/drivebreakdownmntpage.h"
#include "monitor/driveiomntpage.h"
#include "monitor/drivemonitorpropsheet.h"
#include "monitor/drivesystemmntpage.h"
#include "monitor/meterpage.h"
#include "monitor/mnt2doc.h"
#include "monitor/monitor2view.h"
#include "shell/core/shellids.h"
#include "shell/core/transfergate.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "textfile.h"
#include "wxresources.h"

namespace {

constexpr int kSim = 256;
constexpr int kFastPeriodMs = 100;

class PagesTest : public monitortest::SheetFrameTest {
 protected:
  void SetUp() override {
    SheetFrameTest::SetUp();
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kSim, "simulator"}});
  }
  void Open(int firstPage) {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Drive Monitor");
    sheet_ = new CDriveMonitorPropSheet(monitor::kTxtSheetCaption, nullptr, firstPage);
    sheet_->Start(frame_, kFastPeriodMs);
    frame_->SetClientSize(sheet_->GetBestSize());
    frame_->Show();
  }
  template <class Page>
  Page* PageAt(int index) {
    return dynamic_cast<Page*>(sheet_->GetPage(index));
  }
  bool WaitForReads(int more = 2) {
    int goal = hubvox_.DataMessages() + more;
    return shelltest::PumpUntil([&] { return hubvox_.DataMessages() >= goal; }) &&
           shelltest::PumpUntil([&] { return !sheet_->IsBusy(); });
  }
  void Picture(const char* name) {
    shelltest::Pump(100);
    EXPECT_TRUE(shelltest::SaveWindowPicture(frame_, testsupport::ArtifactFolder() + name));
  }
};

TEST_F(PagesTest, PagesInTabOrder) {
  Open(0);
  ASSERT_EQ(sheet_->GetPageCount(), monitor::kPageCount);
  EXPECT_NE(PageAt<CDriveIOMntPage>(monitor::kPageIo), nullptr);
  EXPECT_NE(PageAt<CDriveSystemMntPage>(monitor::kPageSystem), nullptr);
  EXPECT_NE(PageAt<CDriveBreakDownMntPage>(monitor::kPageAlarm), nullptr);
  EXPECT_NE(PageAt<CMeterPage>(monitor::kPageMeter), nullptr);
  EXPECT_EQ(sheet_->GetTabControl()->GetPageText(2), "Alarm History");
}

TEST_F(PagesTest, IoLampsFollowTheTerminalsSwitchedOnTheDrive) {
  hubvox_.SetCode(kSim, "W40", 0x0011);  // X1 and FWD
  hubvox_.SetCode(kSim, "M15", 0x0001);  // Y1
  hubvox_.SetCode(kSim, "E02", 1005);
  Open(monitor::kPageIo);
  auto* page = PageAt<CDriveIOMntPage>(monitor::kPageIo);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return page->IsLampLit(monitor::kIoSideX, 0); }));
  EXPECT_FALSE(page->IsLampLit(monitor::kIoSideX, 1));
  EXPECT_TRUE(page->IsLampLit(monitor::kIoSideX, 4));
  EXPECT_TRUE(page->IsLampLit(monitor::kIoSideY, 0));
  const auto& x2 = page->Controls(monitor::kIoSideX, 1);
  EXPECT_TRUE(x2.caption->IsShown());
  EXPECT_EQ(x2.caption->GetLabel(), "X2");
  EXPECT_EQ(x2.function->GetValue(), "Coast to stop BX");
  EXPECT_EQ(x2.contact->GetValue(), "Close");
  EXPECT_FALSE(page->Controls(monitor::kIoSideX, 6).lamp->IsShown()) << "the drive has six inputs";
  EXPECT_FALSE(page->Controls(monitor::kIoSideY, 3).caption->IsShown());
  Picture("monitor-io-page.png");

  hubvox_.SetCode(kSim, "W40", 0x0002);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return page->IsLampLit(monitor::kIoSideX, 1); }));
  EXPECT_FALSE(page->IsLampLit(monitor::kIoSideX, 0));
  EXPECT_EQ(sheet_->FindWindow(monitor::kCtlStatusText)->GetLabel(), "Connected");
}

TEST_F(PagesTest, SystemEntriesShowTheDrivesValuesConverted) {
  hubvox_.SetCode(kSim, "M36", 3125);
  Open(monitor::kPageSystem);
  auto* page = PageAt<CDriveSystemMntPage>(monitor::kPageSystem);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return page->Shown().read; }));
  struct Case {
    int value;  // control id
    const char* text;
    bool enabled;
  } cases[] = {
      {12260, "3100", true},         {2615, "CANopen card", true}, {12262, "ZVR18.5LM-4C", true},
      {13310, "Terminals FWD/REV", true}, {13320, "Multistep speed", true}, {12290, "1234.5", true},
      {12284, "98.7", true},         {12285, "31.25", true},       {2774, "45", true},
      {12291, "", false},            {2771, "", false},
  };
  for (const Case& c : cases) {
    auto* control = dynamic_cast<wxStaticText*>(page->FindWindow(c.value));
    ASSERT_NE(control, nullptr) << c.value;
    EXPECT_EQ(control->GetLabel(), c.text) << c.value;
    EXPECT_EQ(control->IsEnabled(), c.enabled) << c.value;
  }
  Picture("monitor-system-page.png");
}

class AlarmPageTest : public PagesTest {
 protected:
  void OpenWithAlarms() {
    hubvox_.SetCode(kSim, "M09", 5000);
    hubvox_.SetCode(kSim, "M11", 3210);
    hubvox_.Must("alarm 256 8");
    hubvox_.SetCode(kSim, "M09", 1234);
    hubvox_.Must("alarm 256 1");
    hubvox_.SetCode(kSim, "M12", 3800);
    hubvox_.Must("alarm 256 5 7");
    Open(monitor::kPageAlarm);
    page_ = PageAt<CDriveBreakDownMntPage>(monitor::kPageAlarm);
    ASSERT_NE(page_, nullptr);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return page_->Shown().read; }));
  }
  wxString Current(int row) {
    return dynamic_cast<CColorStatic*>(page_->FindWindow(monitor::kCtlCurrentValueFirst + row))->GetLabel();
  }
  wxString History(int row) {
    return dynamic_cast<CColorStatic*>(page_->FindWindow(monitor::kCtlHistoryValueFirst + row))->GetLabel();
  }
  void Click(int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(page_->FindWindow(id));
    page_->GetEventHandler()->ProcessEvent(click);
  }
  CDriveBreakDownMntPage* page_ = nullptr;
};

TEST_F(AlarmPageTest, ListsTheDrivesAlarmsAndTheirData) {
  OpenWithAlarms();
  EXPECT_EQ(Current(0), "OV2 Overvoltage (decelerating)");
  EXPECT_EQ(Current(1), "LV Undervoltage");
  EXPECT_EQ(Current(3), "");
  EXPECT_FALSE(page_->FindWindow(monitor::kCtlCurrentValueFirst + 3)->IsEnabled());
  EXPECT_EQ(dynamic_cast<CColorEdit*>(page_->FindWindow(monitor::kCtlAlarmCount))->GetValue(), "3");
  EXPECT_EQ(History(0), "OV2 Overvoltage (decelerating)");
  EXPECT_EQ(History(1), "OC1 Overcurrent (accelerating)");
  EXPECT_EQ(History(2), "OH1 Heat sink overheat");
  platform::ui::FlexGrid* table = page_->ItemTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetRows(), 9);
  EXPECT_EQ(table->GetTextMatrix(0, 1), "Data name");
  EXPECT_EQ(table->GetTextMatrix(1, 1), "Output frequency");
  EXPECT_EQ(table->GetTextMatrix(1, 2), "12.34");
  EXPECT_EQ(table->GetTextMatrix(1, 3), "Hz");
  EXPECT_EQ(table->GetTextMatrix(3, 2), "380.0");
  Picture("monitor-alarm-page.png");
}

TEST_F(AlarmPageTest, ResetWritesTheCommandWordAndTheAlarmGoes) {
  OpenWithAlarms();
  testsupport::FakeShellServices services;
  sheet_->SetServices(&services);
  messages_->QueueAnswer(IDOK);
  Click(monitor::kCmdResetAlarm);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{monitor::kTxtResetQuestion});
  EXPECT_EQ(messages_->Messages()[0].request.type, MB_OKCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(hubvox_.GetCode(kSim, "S06"), 0x8000);
  EXPECT_EQ(services.suspensions, (std::vector<bool>{true, false})) << "polling pauses for the write";
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Current(0) == "---"; }));
  EXPECT_EQ(History(0), "OV2 Overvoltage (decelerating)") << "the history stays";

  // Cancel writes nothing.
  hubvox_.SetCode(kSim, "S06", 0);
  messages_->QueueAnswer(IDCANCEL);
  Click(monitor::kCmdResetAlarm);
  EXPECT_EQ(hubvox_.GetCode(kSim, "S06"), 0);

  // A drive that refuses the write is told.
  hubvox_.Fault("all", "status=0x4000 times=1");
  messages_->QueueAnswer(IDOK);
  Click(monitor::kCmdResetAlarm);
  EXPECT_TRUE(messages_->Saw(monitor::kTxtResetRefused));
}

TEST_F(AlarmPageTest, ClearingTheHistoryEmptiesItOnTheDrive) {
  OpenWithAlarms();
  messages_->QueueAnswer(IDOK);
  Click(monitor::kCmdInitHistory);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{monitor::kTxtClearHistoryQuestion});
  EXPECT_EQ(hubvox_.Must("alarm 256"), "current=5 second=7 count=0 history=0,0,0,0");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return History(0) == "---"; }));
}

TEST_F(AlarmPageTest, CsvFileOfTheDrivesHistory) {
  OpenWithAlarms();
  testsupport::TempDir dir;
  std::string path = dir.file("alarms.csv");
  messages_->QueueFile(path);
  Click(monitor::kCmdSaveCsv);
  ASSERT_EQ(messages_->FileRequests().size(), 1u);
  const FileRequest& asked = messages_->FileRequests()[0];
  EXPECT_TRUE(asked.save);
  EXPECT_EQ(asked.fileName, "AlarmData.csv");
  EXPECT_EQ(asked.defaultExt, "CSV");
  EXPECT_TRUE(asked.overwritePrompt);
  std::vector<std::string> lines = platform::SplitLines(testsupport::ReadFile(path));
  std::vector<std::string> expected = {
      "Current alarm",
      "Alarm 1,OV2 Overvoltage (decelerating)",
      "Alarm 2,LV Undervoltage",
      "Alarm 3,---",
      "",
      "Data recorded with the alarm",
      "Output frequency,12.34,Hz",
      "Output current,32.10,A",
      "Output voltage,380.0,V",
      "Detected speed,0.00,r/min",
      "Input terminals,0x0,-",
      "Output terminals,0x0,-",
      "Drive temperature,38,deg C",
      "Heat sink temperature,45,deg C",
      "",
      "Alarm history",
      "Latest,OV2 Overvoltage (decelerating)",
      "1 before,OC1 Overcurrent (accelerating)",
      "2 before,OH1 Heat sink overheat",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_NE(testsupport::ReadFile(path).find("\r\n"), std::string::npos);

  // A file that cannot be written is told, and nothing else happens.
  messages_->QueueFile(dir.file("no/such/folder/alarms.csv"));
  Click(monitor::kCmdSaveCsv);
  EXPECT_TRUE(messages_->Saw(monitor::kTxtCsvNotWritten));
}

TEST_F(AlarmPageTest, PrintsToAPostScriptFile) {
  OpenWithAlarms();
  testsupport::TempDir dir;
  ASSERT_TRUE(page_->PrintToFile(wxString::FromUTF8(dir.file("alarms.ps"))));
  std::string printed = testsupport::ReadFile(dir.file("alarms.ps"));
  EXPECT_EQ(printed.rfind("%!PS", 0), 0u);
  char line[200];
  ASSERT_TRUE(page_->FormatLine(0, line, sizeof line, 1));
  EXPECT_EQ(std::string(line).substr(0, 16), "Output frequency");
  EXPECT_FALSE(page_->FormatLine(8, line, sizeof line, 1));
  std::string copy = testsupport::ArtifactFolder() + "monitor-alarm-printout.ps";
  testsupport::WriteFile(copy, printed);
}

// Print... as the user prints the page: through the print dialog's file
// printer, whose print system keeps margins on every side of the sheet.
// The listing lies in the printable area and its margins are measured from
// that area's edges: the lines' left edge, the date's and the page
// number's right edge and the page number's foot.
TEST_F(AlarmPageTest, PrintedThroughThePrintDialogEveryMarkLiesInThePrintableArea) {
  OpenWithAlarms();
  testsupport::TempDir dir;
  const std::string path = dir.file("alarm.pdf");
  ASSERT_TRUE(shelltest::ChooseFilePrinter(page_->Printer().PrintDialogData(), path));
  shelltest::PrintedSheet sheet;
  {
    shelltest::PrintDialogAnswer answer;
    Click(monitor::kCmdPrintAlarms);
    ASSERT_TRUE(answer.Answered());
    sheet = answer.Sheet();
  }
  ASSERT_TRUE(shelltest::WaitForPrintedFile(path));
  EXPECT_GT(std::min({sheet.left, sheet.top, sheet.right, sheet.bottom}), 0.0);
  const testsupport::InkBox area = shelltest::PrintableAreaInPoints(sheet);
  const std::vector<testsupport::InkBox> inks = testsupport::PostScriptInkBoxes(path);
  ASSERT_EQ(inks.size(), 1u);
  EXPECT_TRUE(testsupport::Inside(inks[0], area))
      << inks[0].left << " " << inks[0].bottom << " " << inks[0].right << " " << inks[0].top;

  constexpr double kMargin = 72 * 10 / 25.4;  // 10 mm in points
  const std::vector<testsupport::PrintedText> texts = testsupport::PdfTexts(path);
  const testsupport::PrintedText *line = nullptr, *time = nullptr, *number = nullptr;
  for (const testsupport::PrintedText& t : texts) {
    EXPECT_TRUE(testsupport::Inside(t, area)) << t.text;
    if (t.text.rfind("Output frequency", 0) == 0) line = &t;
    if (std::regex_search(t.text, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}$"))) time = &t;
    if (t.text == "1 / 1") number = &t;
  }
  ASSERT_TRUE(line && time && number) << texts.size() << " texts";
  // Give or take what the text extraction takes for a character's box.
  EXPECT_NEAR(line->left, area.left + kMargin, 1.0);
  EXPECT_NEAR(time->right, area.right - kMargin, 1.0);
  EXPECT_NEAR(number->right, area.right - kMargin, 1.0);
  // The number's text stands on the foot margin: its descent below the
  // baseline, which is a fifth of its size here or there.
  EXPECT_NEAR(number->bottom, area.bottom + kMargin, 1.5);
  EXPECT_TRUE(testsupport::PostScriptPageToPng(path, 1, testsupport::ArtifactFolder() + "monitor-alarm-printed.png", 80));
}

TEST(AlarmPagePrint, NothingReadYetIsTold) {
  CScopedScriptedMessages messages;
  ASSERT_TRUE(shelltest::InstallLanguageModule());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "page");
  auto* page = new CDriveBreakDownMntPage(nullptr);
  ASSERT_TRUE(page->CreatePage(frame));
  testsupport::TempDir dir;
  EXPECT_FALSE(page->PrintToFile(wxString::FromUTF8(dir.file("nothing.ps"))));
  EXPECT_EQ(messages->TextIds(), std::vector<uint32_t>{monitor::kTxtNothingToPrint});
  frame->Destroy();
}

// The window as the main window opens it, closed while a slow read runs.
class MonitorCloseTest : public monitortest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kSim, "simulator"}}, 1);
  }
};

// Records what the sheet's status text says while each message is up.
class StatusUnderMessages : public CScriptedMessageService {
 public:
  int ShowMessage(const MessageRequest& request) override {
    statuses.push_back(status ? status->GetLabel() : wxString());
    return CScriptedMessageService::ShowMessage(request);
  }
  wxStaticText* status = nullptr;
  std::vector<wxString> statuses;
};

// The I/O page shows X1 and X3 lit when the message manager stops
// answering: within one call's bound the page says "Not connected" and
// asks, and says so while it asks; the meters tab keeps that text.
TEST_F(MonitorCloseTest, AStalledLinkIsToldOnTheIoPageWithinOneCallsBound) {
  const testsupport::FrozenManagerCase& settings = testsupport::FrozenManagerCases()[2];
  testsupport::WriteSerialSettings(registry_.settingsFolder(), settings.settings);
  hubvox_.Must("timing on");
  hubvox_.SetCode(kSim, "W40", 5);  // X1 and X3
  ASSERT_TRUE(Start());
  shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdDriveMonitor);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() != nullptr; }));
  CDriveMonitorPropSheet* sheet = FirstView()->GetSheet();
  auto* page = dynamic_cast<CDriveIOMntPage*>(sheet->GetPage(monitor::kPageIo));
  auto* status = dynamic_cast<wxStaticText*>(sheet->FindWindow(monitor::kCtlStatusText));
  ASSERT_TRUE(page && status);
  const wxString connected = platform::ui::LoadText(monitor::kTxtStatusRead);
  ASSERT_TRUE(shelltest::PumpUntil([&] {
    return page->IsLampLit(monitor::kIoSideX, 0) && page->IsLampLit(monitor::kIoSideX, 2) &&
           status->GetLabel() == connected;
  }));

  auto recording = std::make_unique<StatusUnderMessages>();
  StatusUnderMessages& messages = *recording;
  messages.status = status;
  std::unique_ptr<CMessageService> scripted = SetMessageService(std::move(recording));
  const wxString notConnected = platform::ui::LoadText(monitor::kTxtStatusFailed);
  {
    testsupport::FrozenHubvox frozen(hubvox_);
    const auto stalled = std::chrono::steady_clock::now();
    EXPECT_TRUE(shelltest::PumpUntil([&] { return messages.Saw(monitor::kTxtReadFailedRetry); }, 30000));
    const auto told = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stalled);
    // The stall may come just after a read ended: the next read follows within the sheet's period.
    EXPECT_LE(told, settings.Bound() + std::chrono::milliseconds(monitor::kUpdatePeriodMs + 500)) << told.count() << " ms";
    ASSERT_FALSE(messages.statuses.empty());
    EXPECT_EQ(messages.Messages()[0].request.textId, monitor::kTxtReadFailedRetry);
    EXPECT_EQ(messages.statuses[0], notConnected) << "the question stands over the status that tells the fault";
    EXPECT_EQ(status->GetLabel(), notConnected);
    // At the first size the strip under the pages lies below the fold: scrolled to, as a user does.
    if (auto* host = dynamic_cast<wxScrolledWindow*>(sheet->GetParent())) host->Scroll(0, host->GetVirtualSize().y);
    shelltest::Pump(100);
    shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "monitor-io-page-stalled.png");

    sheet->GetTabControl()->SetSelection(monitor::kPageMeter);
    shelltest::Pump(100);
    EXPECT_EQ(status->GetLabel(), notConnected) << "the meters tab keeps the last status";
  }
  SetMessageService(std::move(scripted));
}

TEST_F(MonitorCloseTest, ClosingWhileAReadRunsWaitsForItAndThenCloses) {
  ASSERT_TRUE(Start());
  shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdDriveMonitor);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() != nullptr; }));
  CDriveMonitorPropSheet* sheet = FirstView()->GetSheet();
  // The answers are slowed before the page reads, so that its read still
  // runs when the test looks, however slowly the test itself gets there.
  hubvox_.Fault("all", "delay=400");
  sheet->GetTabControl()->SetSelection(monitor::kPageAlarm);  // reads at once, in several requests
  ASSERT_TRUE(shelltest::PumpUntil([&] { return sheet->IsBusy(); }));
  wxWindow* frame = FirstView()->GetFrame();
  int before = hubvox_.DataMessages();
  EXPECT_TRUE(frame->Close()) << "the close waits for the update and goes through";
  EXPECT_FALSE(CTransferGate::Instance().IsBusy()) << "the close waited for the update; no worker was left to end alone";
  int afterClose = hubvox_.DataMessages();
  EXPECT_GE(afterClose, before);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() == nullptr; }, 5000));
  shelltest::Pump(500);
  EXPECT_EQ(hubvox_.DataMessages(), afterClose) << "the worker ended with the close";
  EXPECT_FALSE(shelltest::MainFrame()->IsMonitorOpen());
  EXPECT_TRUE(messages_->Messages().empty());
}

TEST_F(MonitorCloseTest, AnAlarmTheMainWindowReportsIsResetOnTheAlarmPage) {
  testsupport::ProgramFolderCopy program;
  // A poll period above the alarm timer's lets the alarm timer see every poll.
  platform::Profile::Write(program.file("Kemrin.INI"), "Amp", "C_CheckInterval",
                           std::to_string(2 * shell::kAlarmPeriodMs).c_str());
  WriteSetting("Amp", "ConnectionCheck", "1");
  testsupport::WriteConnectionFile(registry_.settingsFolder(), {{2, 1, 5, "lift"}}, 2);
  ASSERT_TRUE(Start());
  messages_->QueueAnswer(IDYES);
  hubvox_.Must("alarm 5 11");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() != nullptr; }, 8000));
  const CStationPolling& polling = shelltest::MainFrame()->GetPolling();
  EXPECT_TRUE(polling.AlarmShown(1));

  CDriveMonitorPropSheet* sheet = FirstView()->GetSheet();
  sheet->GetTabControl()->SetSelection(monitor::kPageAlarm);
  auto* page = dynamic_cast<CDriveBreakDownMntPage*>(sheet->GetPage(monitor::kPageAlarm));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return page->Shown().current[0].value == "OLU Drive overload"; }));
  messages_->QueueAnswer(IDOK);
  wxCommandEvent click(wxEVT_BUTTON, monitor::kCmdResetAlarm);
  page->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(shelltest::PumpUntil([&] { return !polling.AlarmShown(1); }, 8000)) << "the main window sees the reset";
  EXPECT_TRUE(shelltest::PumpUntil([&] { return page->Shown().current[0].value == "---"; }));
}

}  // namespace
