// The meters page on the drive-monitor sheet under Xvfb, through hubvox:
// the needles follow values the drive changes, the peak keeps the highest,
// a silent drive asks to retry, and the settings dialog refuses an empty
// range and hands its values to the meters.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "monitor/core/monitorids.h"
#include "monitor/drivemonitorpropsheet.h"
#include "monitor/meterpage.h"
#include "profile.h"
#include "shelltest.h"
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

TEST_F(MeterPageTest, ASilentDriveAsksToRetryAndCancelMarksItNotConnected) {
  Open();
  hubvox_.Fault("station=256", "noreply");
  messages_->QueueAnswer(IDRETRY);
  messages_->QueueAnswer(IDCANCEL);
  Press(kCtlMeterStartStop);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Status() == platform::ui::LoadText(kTxtStatusFailed); }, 30000));
  EXPECT_TRUE(messages_->Saw(kTxtMeterReadFailedRetry));
  EXPECT_EQ(sheet_->GetStateOf(1), 1);
  Press(kCtlMeterStartStop);
}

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
