// The meters page on the drive-monitor sheet under Xvfb, through hubvox:
// the needles follow values the drive changes, the peak keeps the highest,
// a silent drive asks to retry, and the settings dialog refuses an empty
// range and hands its values to the meters. Through the window as the main
// window opens it: a failed read or a station change brings the needles
// back to zero, and the choice written at the close is told when the
// settings folder does not take it.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/scrolwin.h>

#include <functional>
#include <memory>
#include <optional>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "immutablefolder.h"
#include "monitorwindows.h"
#include "shell/core/shellids.h"
#include "modalscript.h"
#include "monitor/core/monitorids.h"
#include "monitor/drivemonitorpropsheet.h"
#include "monitor/meterpage.h"
#include "profile.h"
#include "shell/mainframe.h"
#include "shelltest.h"
#include "stockids.h"
#include "testsupport.h"
#include "wxresources.h"

namespace {

using namespace monitor;

constexpr int kFastPeriodMs = 100;

class MeterPageTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    platform::Profile::Write(program_.file("Kemrin.INI"), kMeterSection, "Elapse",
                             std::to_string(kFastPeriodMs).c_str());
    ASSERT_TRUE(shelltest::InstallLanguageModule());
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, 256, "simulator"}});
    // Output frequency on the left, output current on the right.
    WriteSetting(kMeterSection, "CurSelectCmbItemLeft", "0");
    WriteSetting(kMeterSection, "CurSelectCmbItemRight", "1");
    WriteSetting(kMeterSection, "CurMinValLeft", "0");
    WriteSetting(kMeterSection, "CurMaxValLeft", "60");
    WriteSetting(kMeterSection, "CurNumSyosuLeft", "2");
    WriteSetting(kMeterSection, "CurAlertPerLeft", "85");
    WriteSetting(kMeterSection, "CurMaxNeedleLeft", "1");
    WriteSetting(kMeterSection, "CurMinValRight", "0");
    WriteSetting(kMeterSection, "CurMaxValRight", "50");
    WriteSetting(kMeterSection, "CurNumSyosuRight", "1");
    WriteSetting(kMeterSection, "CurAlertPerRight", "80");
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    shelltest::Pump(50);
  }

  void Open() {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Drive Monitor", wxDefaultPosition, wxSize(720, 520));
    sheet_ = new CDriveMonitorPropSheet(kTxtSheetCaption, nullptr, 0);
    sheet_->Start(frame_, 1000);
    for (int i = 0; i < sheet_->GetPageCount(); ++i)
      if (auto* page = dynamic_cast<CMeterPage*>(sheet_->GetPage(i))) {
        page_ = page;
        sheet_->GetTabControl()->SetSelection(i);
      }
    ASSERT_NE(page_, nullptr);
    frame_->Show();
    shelltest::Pump(100);
  }
  void Press(int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(page_->FindWindow(id));
    page_->GetEventHandler()->ProcessEvent(click);
  }
  bool WaitForValues(double left, double right) {
    return shelltest::PumpUntil([&] {
      return std::abs(page_->Meter(kMeterLeft).Value() - left) < 1e-9 &&
             std::abs(page_->Meter(kMeterRight).Value() - right) < 1e-9;
    });
  }
  wxString Status() { return dynamic_cast<wxStaticText*>(sheet_->FindWindow(kCtlStatusText))->GetLabel(); }

  testsupport::HubvoxProcess hubvox_;
  testsupport::ProgramFolderCopy program_;
  wxFrame* frame_ = nullptr;
  CDriveMonitorPropSheet* sheet_ = nullptr;
  CMeterPage* page_ = nullptr;
};

TEST_F(MeterPageTest, NeedlesFollowTheDriveAndThePeakKeepsTheHighest) {
  hubvox_.SetCode(256, "M09", 2500);  // 25.00 Hz
  hubvox_.SetCode(256, "M11", 1230);  // 12.30 A
  Open();
  CMeterCtrl& left = page_->Meter(kMeterLeft);
  EXPECT_EQ(left.Title(), "Output frequency");
  EXPECT_EQ(left.Unit(), "Hz");
  EXPECT_EQ(left.Maximum(), 60);
  EXPECT_EQ(left.AlertValue(), 51);
  EXPECT_EQ(page_->Meter(kMeterRight).ValueDecimals(), 1);
  EXPECT_TRUE(left.IsShowPeak());
  EXPECT_FALSE(page_->Meter(kMeterRight).IsShowPeak());

  Press(kCtlMeterStartStop);
  ASSERT_TRUE(page_->IsRunning());
  EXPECT_FALSE(page_->FindWindow(kCtlMeterLeftItem)->IsEnabled());
  ASSERT_TRUE(WaitForValues(25.0, 12.3));
  EXPECT_EQ(left.Peak(), 25.0);  // the first sample sets the peak
  EXPECT_EQ(Status(), platform::ui::LoadText(kTxtStatusRead));

  hubvox_.SetCode(256, "M09", 4810);
  ASSERT_TRUE(WaitForValues(48.1, 12.3));
  hubvox_.SetCode(256, "M09", 1000);
  hubvox_.SetCode(256, "M11", 4250);
  ASSERT_TRUE(WaitForValues(10.0, 42.5));
  EXPECT_EQ(left.Peak(), 48.1);
  EXPECT_EQ(page_->Meter(kMeterRight).Peak(), 42.5);
  shelltest::Pump(150);
  EXPECT_TRUE(shelltest::SaveWindowPicture(frame_, testsupport::ArtifactFolder() + "monitor-meterpage.png"));

  Press(kCtlMeterStartStop);
  EXPECT_FALSE(page_->IsRunning());
  EXPECT_TRUE(page_->FindWindow(kCtlMeterLeftItem)->IsEnabled());
  EXPECT_EQ(Status(), platform::ui::LoadText(kTxtStatusOtherState));
}

// A drive that stops answering, or answers with replies of another item
// count: the meters ask, naming the window, the connection and which of
// the two they met; Retry reads again, Cancel marks the station not
// connected.
struct FailingMeterCase {
  const char* name;
  const char* fault;  // hubvox's, on the simulator
  const char* met;
};
void PrintTo(const FailingMeterCase& c, std::ostream* os) { *os << c.name; }

class FailingMeterTest : public MeterPageTest, public testing::WithParamInterface<FailingMeterCase> {};

TEST_P(FailingMeterTest, AFailingDriveIsAskedAboutAndCancelMarksItNotConnected) {
  const FailingMeterCase& c = GetParam();
  Open();
  hubvox_.Fault("station=256", c.fault);
  messages_->QueueAnswer(IDRETRY);
  messages_->QueueAnswer(IDCANCEL);
  Press(kCtlMeterStartStop);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Status() == platform::ui::LoadText(kTxtStatusFailed); }, 30000));
  ASSERT_EQ(messages_->Messages().size(), 2u);
  for (const CScriptedMessageService::Shown& asked : messages_->Messages()) {
    EXPECT_EQ(asked.request.textId, kTxtMeterReadFailedRetry);
    EXPECT_EQ(asked.request.text, std::string("Drive Monitor - No.1 \"simulator\", station SIM:\n") + c.met +
                                      " Retry?\n(Cancel marks the station as not connected.)");
  }
  EXPECT_EQ(sheet_->GetStateOf(1), 1);
  Press(kCtlMeterStartStop);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingMeterTest,
    testing::Values(FailingMeterCase{"Silent", "noreply", "The drive does not answer."},
                    FailingMeterCase{"WrongItemCount", "echo=3",
                                     "The drive answered with an error or without the values asked for."}),
    [](const testing::TestParamInfo<FailingMeterCase>& info) { return std::string(info.param.name); });

TEST_F(MeterPageTest, SettingsDialogRefusesAnEmptyRangeAndSetsTheMeters) {
  Open();
  shelltest::ModalScript script;
  script
      .Then([this](wxDialog* dialog) {
        auto* minimum = shelltest::Control<wxTextCtrl>(dialog, kCtlSetLeftMin);
        auto* maximum = shelltest::Control<wxTextCtrl>(dialog, kCtlSetLeftMax);
        EXPECT_EQ(minimum->GetValue(), "0.00");
        EXPECT_EQ(maximum->GetValue(), "60.00");
        EXPECT_EQ(shelltest::Control<wxTextCtrl>(dialog, kCtlSetLeftAlert)->GetValue(), "85");
        EXPECT_TRUE(shelltest::Control<wxCheckBox>(dialog, kCtlSetLeftPeak)->GetValue());
        EXPECT_TRUE(shelltest::SaveWindowPicture(dialog, testsupport::ArtifactFolder() + "monitor-metersetdlg.png"));
        // A range of no width stays open with its message.
        minimum->ChangeValue("30.00");
        maximum->ChangeValue("30.00");
        shelltest::ClickButton(dialog, wxID_OK);
        EXPECT_TRUE(messages_->Saw(kTxtMeterMinBelowMax));
        EXPECT_TRUE(dialog->IsModal());
        // Beyond the item's range: the range message with its bounds.
        maximum->ChangeValue("75.00");
        shelltest::ClickButton(dialog, wxID_OK);
        EXPECT_TRUE(messages_->Saw(kTxtEnterNumberBetween));
        EXPECT_TRUE(dialog->IsModal());
        maximum->ChangeValue("45.50");
        shelltest::Control<wxTextCtrl>(dialog, kCtlSetLeftAlert)->ChangeValue("50");
        shelltest::Control<wxTextCtrl>(dialog, kCtlSetLeftScaleDecimals)->ChangeValue("1");
        shelltest::Control<wxCheckBox>(dialog, kCtlSetRightPeak)->SetValue(true);
        shelltest::ClickButton(dialog, wxID_OK);
      });
  Press(kCtlMeterSettings);
  ASSERT_TRUE(script.Done());
  CMeterCtrl& left = page_->Meter(kMeterLeft);
  EXPECT_EQ(left.Minimum(), 30);
  EXPECT_EQ(left.Maximum(), 45.5);
  EXPECT_EQ(left.AlertValue(), 37.75);
  EXPECT_EQ(left.ScaleDecimals(), 1);
  EXPECT_TRUE(page_->Meter(kMeterRight).IsShowPeak());
  EXPECT_EQ(page_->Data().User(kMeterLeft).shownMaximum, 45.5);
  EXPECT_EQ(page_->Data().User(kMeterRight).peakNeedle, 1);
}

}  // namespace

namespace {

using namespace monitor;

constexpr int kSimulator = 256;
constexpr int kSilent = 7;  // the station that stops answering

// The meters of the page as they are when the question after a failed read
// is asked; answers from the queue, after an optional step of the test.
class MetersUnderQuestion : public CScriptedMessageService {
 public:
  struct Seen {
    double left, right, leftPeak, rightPeak;
  };
  int ShowMessage(const MessageRequest& request) override {
    if (request.textId == kTxtMeterReadFailedRetry && page) {
      seen.push_back({page->Meter(kMeterLeft).Value(), page->Meter(kMeterRight).Value(),
                      page->Meter(kMeterLeft).Peak(), page->Meter(kMeterRight).Peak()});
      if (beforeAnswer) beforeAnswer();
    }
    return CScriptedMessageService::ShowMessage(request);
  }
  CMeterPage* page = nullptr;
  std::function<void()> beforeAnswer;
  std::vector<Seen> seen;
};

using monitortest::ScopedService;

// The drive-monitor window as the main window opens it, on its meters tab.
class MeterWindowTest : public monitortest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::Profile::Write(program_.file("Kemrin.INI"), kMeterSection, "Elapse", "200");
    testsupport::WriteConnectionFile(registry_.settingsFolder(),
                                     {{1, 1, kSimulator, "simulator"}, {3, 1, kSilent, "lift 7"}}, 1);
    // One try of a second: a silent manager is told within about a second.
    testsupport::WriteSerialSettings(registry_.settingsFolder(), "n, COM1,38400,0,1s,0,0,0,0,1,0");
    WriteSetting(kMeterSection, "CurSelectCmbItemLeft", "0");  // output frequency
    WriteSetting(kMeterSection, "CurSelectCmbItemRight", "1");  // output current
    WriteSetting(kMeterSection, "CurMaxValLeft", "60");
    WriteSetting(kMeterSection, "CurMaxValRight", "50");
    WriteSetting(kMeterSection, "CurNumSyosuLeft", "2");
    WriteSetting(kMeterSection, "CurNumSyosuRight", "1");
    WriteSetting(kMeterSection, "CurMaxNeedleLeft", "1");
    hubvox_.Must("timing on");
    hubvox_.SetCode(kSimulator, "M09", 2500);  // 25.00 Hz
    hubvox_.SetCode(kSimulator, "M11", 1230);  // 12.30 A
    hubvox_.SetCode(kSilent, "M09", 4000);
    hubvox_.SetCode(kSilent, "M11", 3000);
  }

  void OpenMeters() {
    ASSERT_TRUE(Start());
    ASSERT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
    OpenMetersAgain();
  }
  // Opens the window once more in the running application.
  void OpenMetersAgain() {
    shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdDriveMonitor);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() != nullptr; }));
    sheet_ = FirstView()->GetSheet();
    ASSERT_NE(sheet_, nullptr);
    sheet_->GetTabControl()->SetSelection(kPageMeter);
    page_ = dynamic_cast<CMeterPage*>(sheet_->GetPage(kPageMeter));
    ASSERT_NE(page_, nullptr);
    shelltest::Pump(100);
  }
  void Click(wxWindow* parent, int id) {
    wxWindow* button = parent->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }
  void Choose(wxChoice* list, int index) {
    list->SetSelection(index);
    wxCommandEvent change(wxEVT_CHOICE, list->GetId());
    change.SetEventObject(list);
    change.SetInt(index);
    list->GetEventHandler()->ProcessEvent(change);
  }
  wxChoice* StationList() {
    return dynamic_cast<wxChoice*>(sheet_->FindWindow(platform::ui::ToWxId(kCtlStationList)));
  }
  bool MetersShow(double left, double right) {
    return page_->Meter(kMeterLeft).Value() == left && page_->Meter(kMeterRight).Value() == right;
  }
  // Both needles, digits and peaks at zero, as before the first read.
  void ExpectZero(const char* when) {
    SCOPED_TRACE(when);
    for (int side : {kMeterLeft, kMeterRight}) {
      EXPECT_EQ(page_->Meter(side).Value(), 0.0) << side;
      EXPECT_EQ(page_->Meter(side).Peak(), 0.0) << side;
    }
  }
  wxString Status() { return dynamic_cast<wxStaticText*>(sheet_->FindWindow(kCtlStatusText))->GetLabel(); }
  void ShowStrip() {
    // At the first size the strip under the pages lies below the fold: scrolled to, as a user does.
    if (auto* host = dynamic_cast<wxScrolledWindow*>(sheet_->GetParent())) host->Scroll(0, host->GetVirtualSize().y);
    shelltest::Pump(150);
  }
  // Starts the meters and waits for the simulator's values.
  void StartReading() {
    Click(page_, kCtlMeterStartStop);
    ASSERT_TRUE(page_->IsRunning());
    ASSERT_TRUE(shelltest::PumpUntil([&] { return MetersShow(25.0, 12.3); }, 8000));
    EXPECT_EQ(page_->Meter(kMeterLeft).Peak(), 25.0);
  }
  // Waits until a read of the simulator is in flight (its answer slowed).
  void WaitForReadInFlight() {
    hubvox_.Fault("all", "delay=400");
    const int before = hubvox_.DataMessages();
    ASSERT_TRUE(shelltest::PumpUntil([&] { return hubvox_.DataMessages() > before; }, 5000));
  }

  testsupport::ProgramFolderCopy program_;
  CDriveMonitorPropSheet* sheet_ = nullptr;
  CMeterPage* page_ = nullptr;
};

enum class Failure { kStationChange, kStationRefill, kStopped, kKilled };
struct FailedReadRoute {
  const char* name;
  Failure failure;
  int answer;  // to the question after the failed read
};
void PrintTo(const FailedReadRoute& route, std::ostream* os) { *os << route.name; }

class MeterFailedReadTest : public MeterWindowTest, public testing::WithParamInterface<FailedReadRoute> {};

// Once a read fails, or the station changes, the needles and digits show
// zero until the station shown answers: also while the question is up,
// after Cancel, and after the meters are stopped; Retry once the drive
// answers again brings its values back.
TEST_P(MeterFailedReadTest, NeedlesShowOnlyValuesOfTheStationShown) {
  const FailedReadRoute& route = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenMeters());
  ASSERT_NO_FATAL_FAILURE(StartReading());
  ScopedService<MetersUnderQuestion> messages;
  messages->page = page_;
  messages->QueueAnswer(route.answer);
  std::optional<testsupport::FrozenHubvox> frozen;
  int asked = kSimulator;
  switch (route.failure) {
    case Failure::kStationChange: {
      hubvox_.Fault("station=7", "noreply");
      Choose(StationList(), 1);
      ASSERT_EQ(sheet_->GetConnectionNo(), 3);
      ExpectZero("right after the change");
      asked = kSilent;
      break;
    }
    case Failure::kStationRefill: {
      // Giving the list the focus fills it again and chooses its first line.
      Choose(StationList(), 1);
      ASSERT_TRUE(shelltest::PumpUntil([&] { return MetersShow(40.0, 30.0); }, 8000));
      hubvox_.Fault("station=256", "noreply");
      wxFocusEvent focus(wxEVT_SET_FOCUS, StationList()->GetId());
      focus.SetEventObject(StationList());
      StationList()->GetEventHandler()->ProcessEvent(focus);
      ASSERT_EQ(sheet_->GetConnectionNo(), 1);
      ExpectZero("right after the change");
      break;
    }
    case Failure::kStopped:
      ASSERT_NO_FATAL_FAILURE(WaitForReadInFlight());
      frozen.emplace(hubvox_);
      break;
    case Failure::kKilled:
      ASSERT_NO_FATAL_FAILURE(WaitForReadInFlight());
      hubvox_.Kill();
      break;
  }
  if (route.answer == IDRETRY) messages->beforeAnswer = [&] { frozen.reset(); };
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !messages->seen.empty(); }, 15000));
  ASSERT_EQ(messages->Messages().size(), 1u);
  EXPECT_NE(messages->Messages()[0].request.text.find(asked == kSilent ? "lift 7" : "simulator"), std::string::npos)
      << messages->Messages()[0].request.text;
  EXPECT_EQ(messages->seen[0].left, 0.0);
  EXPECT_EQ(messages->seen[0].right, 0.0);
  EXPECT_EQ(messages->seen[0].leftPeak, 0.0);
  EXPECT_EQ(messages->seen[0].rightPeak, 0.0);

  if (route.answer == IDRETRY) {
    hubvox_.ClearFaults();
    hubvox_.SetCode(kSimulator, "M09", 3125);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return MetersShow(31.25, 12.3); }, 8000)) << "values come back";
    EXPECT_EQ(page_->Meter(kMeterLeft).Peak(), 31.25) << "the first value after the failure sets the peak";
    EXPECT_TRUE(shelltest::PumpUntil([&] { return Status() == platform::ui::LoadText(kTxtStatusRead); }));
    Click(page_, kCtlMeterStartStop);
    return;
  }
  const wxString notConnected = platform::ui::LoadText(kTxtStatusFailed);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Status() == notConnected; }, 5000));
  EXPECT_EQ(sheet_->GetStateOf(asked == kSilent ? 3 : 1), kConnectionNotConnected);
  ExpectZero("after Cancel");
  shelltest::Pump(600);  // some more ticks
  ExpectZero("while the station is not connected");
  ShowStrip();
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "monitor-meters-failed-" +
                                                                       std::string(route.name) + ".png"));
  Click(page_, kCtlMeterStartStop);
  EXPECT_FALSE(page_->IsRunning());
  shelltest::Pump(300);
  ExpectZero("after stop");
  if (frozen) frozen.reset();
}

INSTANTIATE_TEST_SUITE_P(Routes, MeterFailedReadTest,
                         testing::Values(FailedReadRoute{"StationChangeCancel", Failure::kStationChange, IDCANCEL},
                                         FailedReadRoute{"StationRefillCancel", Failure::kStationRefill, IDCANCEL},
                                         FailedReadRoute{"StoppedCancel", Failure::kStopped, IDCANCEL},
                                         FailedReadRoute{"KilledCancel", Failure::kKilled, IDCANCEL},
                                         FailedReadRoute{"StoppedRetry", Failure::kStopped, IDRETRY}),
                         [](const testing::TestParamInfo<FailedReadRoute>& info) { return info.param.name; });

// A read of the station left behind, still running at the change, never
// reaches the needles of the station now shown.
TEST_F(MeterWindowTest, AReadOfTheStationLeftBehindIsDropped) {
  ASSERT_NO_FATAL_FAILURE(OpenMeters());
  ASSERT_NO_FATAL_FAILURE(StartReading());
  hubvox_.SetCode(kSimulator, "M09", 5000);
  ASSERT_NO_FATAL_FAILURE(WaitForReadInFlight());
  Choose(StationList(), 1);
  ExpectZero("right after the change");
  bool stale = false;
  ASSERT_TRUE(shelltest::PumpUntil([&] {
    stale = stale || page_->Meter(kMeterLeft).Value() == 50.0 || page_->Meter(kMeterLeft).Peak() == 50.0;
    return MetersShow(40.0, 30.0);
  }, 8000)) << "the station now shown";
  EXPECT_FALSE(stale) << "the simulator's last value was shown under the other station";
  EXPECT_EQ(page_->Meter(kMeterLeft).Peak(), 40.0);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{});
  Click(page_, kCtlMeterStartStop);
}

enum class CloseRoute { kCloseButton, kWindowClose, kMainWindowClose };
void PrintTo(CloseRoute route, std::ostream* os) {
  *os << (route == CloseRoute::kCloseButton ? "close button" : route == CloseRoute::kWindowClose ? "window" : "main window");
}

class MeterCloseTest : public MeterWindowTest, public testing::WithParamInterface<CloseRoute> {
 protected:
  void CloseBy(CloseRoute route) {
    switch (route) {
      case CloseRoute::kCloseButton: Click(sheet_, kCtlCloseButton); break;
      case CloseRoute::kWindowClose: FirstView()->GetFrame()->Close(); break;
      case CloseRoute::kMainWindowClose: shelltest::MainFrame()->Close(); break;
    }
    ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() == nullptr; }));
    sheet_ = nullptr;
    page_ = nullptr;
  }
  std::string SettingsFile() const { return registry_.settingsFolder() + "LoaderSetting.INI"; }
};

// The meters' choice is written when the window closes; on a settings
// folder that takes no file the user is told, once, and the file is as it
// was. A close that loses nothing (the file holds the choice) says nothing.
TEST_P(MeterCloseTest, AChoiceTheSettingsFolderDoesNotTakeIsTold) {
  ASSERT_NO_FATAL_FAILURE(OpenMeters());
  Choose(dynamic_cast<wxChoice*>(page_->FindWindow(kCtlMeterRightItem)), 2);
  const std::string before = testsupport::ReadFile(SettingsFile());
  {
    testsupport::ImmutableFolder readOnly(registry_.settingsFolder());
    ASSERT_TRUE(readOnly.ok()) << "the settings folder cannot be made read-only";
    ASSERT_NO_FATAL_FAILURE(CloseBy(GetParam()));
    EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtMeterSettingsNotWritten});
    ASSERT_FALSE(messages_->Messages().empty());
    EXPECT_NE(messages_->Messages()[0].request.text.find("LoaderSetting.INI"), std::string::npos);
    EXPECT_EQ(messages_->Messages()[0].request.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(testsupport::ReadFile(SettingsFile()), before) << "the file as it was, byte for byte";
  }
  if (GetParam() == CloseRoute::kMainWindowClose) return;

  // The same choice made again where the folder takes the file: written.
  messages_->Clear();
  ASSERT_NO_FATAL_FAILURE(OpenMetersAgain());
  Choose(dynamic_cast<wxChoice*>(page_->FindWindow(kCtlMeterRightItem)), 2);
  ASSERT_NO_FATAL_FAILURE(CloseBy(GetParam()));
  EXPECT_TRUE(messages_->Messages().empty());
  const std::string written = testsupport::ReadFile(SettingsFile());
  EXPECT_NE(written.find("CurSelectCmbItemRight=2\r\n"), std::string::npos) << written;

  // Nothing changed, and the file holds it all: a folder that takes no
  // file loses nothing, so nothing is said.
  ASSERT_NO_FATAL_FAILURE(OpenMetersAgain());
  testsupport::ImmutableFolder readOnly(registry_.settingsFolder());
  ASSERT_TRUE(readOnly.ok());
  ASSERT_NO_FATAL_FAILURE(CloseBy(GetParam()));
  EXPECT_TRUE(messages_->Messages().empty()) << testing::PrintToString(messages_->TextIds());
  EXPECT_EQ(testsupport::ReadFile(SettingsFile()), written);
}

INSTANTIATE_TEST_SUITE_P(Routes, MeterCloseTest,
                         testing::Values(CloseRoute::kCloseButton, CloseRoute::kWindowClose,
                                         CloseRoute::kMainWindowClose));

}  // namespace
