// The auto-tuning pages against hubvox's simulated drive: a tuning from
// its start to the values taken into the document, one that ends with an
// alarm, the drive checks before the command is written, and the pages as
// a user sees them.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>

#include "flexgrid.h"
#include "paramedit/core/autotuning.h"
#include "paramedit/core/paramids.h"
#include "paramedit/uieautotuning.h"
#include "paramedit/uiesheet.h"
#include "paramwindowtest.h"
#include "parvio.h"
#include "shell/doctemplate.h"
#include "shell/tavrelapp.h"

namespace paramtest {
namespace {

using namespace paramedit;

class AutoTuningTest : public ParamWindowTest {
 protected:
  void SetUp() override {
    ParamWindowTest::SetUp();
    shelltest::App().SetFileType(kSetTypeElevator);  // as choosing an elevator-drive file does
    ASSERT_NO_FATAL_FAILURE(OpenSampleView(doc, view));
    page = Page(kSlotTuning1);
    ASSERT_NE(page, nullptr);
  }
  CUieAutoTuning* Page(int slot) { return dynamic_cast<CUieAutoTuning*>(view->GetPageSlot(slot)); }
  void Show(CUieAutoTuning* tuning) {
    wxNotebook* tabs = view->GetSheet()->GetTabControl();
    for (size_t i = 0; i < tabs->GetPageCount(); ++i)
      if (tabs->GetPage(i) == tuning) tabs->SetSelection(i);
    shelltest::Pump(300);
  }
  void ChooseMode(CUieAutoTuning* tuning, int position) {
    dynamic_cast<wxChoice*>(tuning->FindWindow(kIdTuningModeList))->SetSelection(position);
  }
  // Starts a tuning (the question answered OK) and waits until it ends.
  void RunTuning(CUieAutoTuning* tuning) {
    messages_->QueueAnswer(IDOK);
    tuning->OnStart();
    ASSERT_EQ(tuning->IsRunning(), 1);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return tuning->IsRunning() == 0; }, 15000));
  }
  double Value(const char* name) { return Entry(doc, name).value; }

  CPrmEditDoc* doc = nullptr;
  CPrmEditView* view = nullptr;
  CUieAutoTuning* page = nullptr;
};

TEST_F(AutoTuningTest, ATuningRunsFromItsStartToTheValuesInTheDocument) {
  Show(page);
  ASSERT_EQ(page->IsLoaded(), 1);
  platform::ui::FlexGrid* grid = page->Grid();
  ASSERT_EQ(grid->GetRows(), 5);  // heading and the four codes of motor 1
  EXPECT_EQ(grid->GetTextMatrix(1, 2), "14.80");
  EXPECT_DOUBLE_EQ(Value("P06"), 14.8);
  ChooseMode(page, 2);
  RunTuning(page);
  // The command word went to P04; the status passed through its names.
  EXPECT_EQ(hubvox->GetCode(256, "P04"), 0);
  EXPECT_TRUE(messages_->Saw(kTxtTuningEnded));
  EXPECT_EQ(grid->GetTextMatrix(1, 3), "16.22");
  EXPECT_DOUBLE_EQ(Value("P06"), 16.22);
  EXPECT_DOUBLE_EQ(Value("P07"), 3.95);
  EXPECT_DOUBLE_EQ(Entry(doc, "P06").referenceValue, 16.22);
  EXPECT_TRUE(doc->IsModified());
  shelltest::Pump(200);  // the buttons enabled again are drawn so
  EXPECT_TRUE(shelltest::SaveWindowPicture(view->GetFrame(), testsupport::ArtifactFolder() + "paramedit-autotuning.png"));
  // A second tuning changes nothing more: the after texts, the document untouched.
  Discard(doc);
  RunTuning(page);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(grid->GetTextMatrix(1, 3), "16.22");
}

TEST_F(AutoTuningTest, ATuningThatEndsWithAnAlarmTakesNothing) {
  Show(page);
  hubvox->Must("tunefail 256 73");
  ChooseMode(page, 1);
  RunTuning(page);
  EXPECT_TRUE(messages_->Saw(kTxtTuningAlarm));
  EXPECT_FALSE(messages_->Saw(kTxtTuningEnded));
  EXPECT_DOUBLE_EQ(Value("P06"), 14.8);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(page->Grid()->GetTextMatrix(1, 3), "");
}

TEST_F(AutoTuningTest, TheDriveIsCheckedBeforeTheCommandIsWritten) {
  Show(page);
  // No mode chosen.
  messages_->QueueAnswer(IDOK);
  page->OnStart();
  EXPECT_TRUE(messages_->Saw(kTxtTuningNoMode));
  ChooseMode(page, 2);
  // A running drive.
  hubvox->SetCode(256, "M14", 1);
  messages_->QueueAnswer(IDOK);
  page->OnStart();
  EXPECT_TRUE(messages_->Saw(kTxtTuningDriveRuns));
  hubvox->SetCode(256, "M14", 0);
  // A link choice that y99 does not allow.
  dynamic_cast<wxRadioButton*>(page->FindWindow(kIdTuningRadioLink1))->SetValue(true);
  messages_->QueueAnswer(IDOK);
  page->OnStart();
  EXPECT_TRUE(messages_->Saw(kTxtTuningLinkRefused));
  EXPECT_EQ(page->IsRunning(), 0);
  EXPECT_EQ(hubvox->GetCode(256, "P04"), 0);
  // The view refuses its transfers while a tuning runs.
  hubvox->SetCode(256, "y99", 3);
  messages_->QueueAnswer(IDOK);
  page->OnStart();
  ASSERT_EQ(page->IsRunning(), 1);
  EXPECT_EQ(hubvox->GetCode(256, "P04"), 2 | kRadioLinkKept1);
  Command(view, kCmdReadDrive);
  EXPECT_TRUE(messages_->Saw(kTxtTuningRunning));
  // Stop ends it in the drive.
  page->OnStop();
  EXPECT_EQ(hubvox->GetCode(256, "P04"), 0);
  EXPECT_TRUE(messages_->Saw(kTxtTuningStopped));
  EXPECT_EQ(page->IsRunning(), 0);
}

// A drive whose tuning lasts ten minutes: it still tunes when the test
// looks, however slowly the test gets there.
class LongTuningTest : public AutoTuningTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(UseOwnDrive("LongTuning.ini", [](std::string& drive) {
      const size_t at = drive.find("Time = 1500");
      ASSERT_NE(at, std::string::npos);
      drive.replace(at, 11, "Time = 600000");
    }));
    AutoTuningTest::SetUp();
  }
};

TEST_F(LongTuningTest, PollingGoesOnWhileThePageIsHiddenAndClosingStopsTheTuning) {
  Show(page);
  ChooseMode(page, 2);
  messages_->QueueAnswer(IDOK);
  page->OnStart();
  ASSERT_TRUE(page->IsPolling());
  Show(Page(kSlotTuning2));
  EXPECT_TRUE(page->IsPolling());
  // Closing the window while the drive tunes stops the drive's tuning.
  Discard(doc);
  doc->DeleteAllViews();
  EXPECT_TRUE(shelltest::PumpUntil([&] { return hubvox->GetCode(256, "P04") == 0; }, 10000));
}

// Closed by its frame (the close box, Escape, the Close button), the view
// goes before the window's pages: the page still finds the drive to stop.
TEST_F(LongTuningTest, ClosingTheWindowByItsFrameStopsTheTuning) {
  Show(page);
  ChooseMode(page, 2);
  messages_->QueueAnswer(IDOK);
  page->OnStart();
  ASSERT_TRUE(page->IsPolling());
  ASSERT_NE(hubvox->GetCode(256, "P04"), 0);
  Discard(doc);
  view->GetFrame()->Close();
  EXPECT_TRUE(shelltest::PumpUntil([&] { return hubvox->GetCode(256, "P04") == 0; }, 10000));
  EXPECT_TRUE(shelltest::PumpUntil([] { return shelltest::App().GetDocManager()->GetDocumentsVector().empty(); }));
  EXPECT_FALSE(messages_->Saw(kTxtTuningCommFailed));
}

TEST_F(AutoTuningTest, TheMagneticPolePageTunesItsOwnCode) {
  CUieAutoTuning* pole = Page(kSlotTuning2);
  ASSERT_NE(pole, nullptr);
  Show(pole);
  ASSERT_EQ(pole->Grid()->GetRows(), 2);
  ChooseMode(pole, 1);
  RunTuning(pole);
  EXPECT_EQ(hubvox->GetCode(256, "L04"), 1234);
  // The offset in degrees, as the table shows it, taken into the document.
  EXPECT_EQ(pole->Grid()->GetTextMatrix(1, 3), "123.4");
  EXPECT_DOUBLE_EQ(Value("L04"), 123.4);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(messages_->Saw(kTxtTuningEnded));
  pole->RefreshFromDocument();
  EXPECT_EQ(pole->Grid()->GetTextMatrix(1, 2), "123.4");
  EXPECT_TRUE(shelltest::SaveWindowPicture(view->GetFrame(), testsupport::ArtifactFolder() + "paramedit-poletuning.png"));
}

}  // namespace
}  // namespace paramtest
