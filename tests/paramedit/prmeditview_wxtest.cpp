// The parameter edit view's drive commands through hubvox's simulated
// drive, driven by their command events.
#include <gtest/gtest.h>

#include "paramedit/core/drivechecks.h"
#include "paramedit/core/paramids.h"
#include "paramedit/prmcharteditpage.h"
#include "paths.h"
#include "paramedit/uiesheet.h"
#include "paramwindowtest.h"
#include "parvio.h"
#include "shell/doctemplate.h"
#include "shell/core/shellids.h"
#include "shell/mainframe.h"
#include "stockids.h"

#include <wx/menu.h>

namespace paramtest {
namespace {

using namespace paramedit;
using shelltest::ModalScript;

class PrmEditViewTest : public ParamWindowTest {
 protected:
  void SetUp() override {
    ParamWindowTest::SetUp();
    // ASSERT_NO_FATAL_FAILURE ends SetUp as soon as opening the sample fails, so no test body ever
    // runs with a null doc or view.
    ASSERT_NO_FATAL_FAILURE(OpenSampleView(doc, view));
  }
  // The codes a write put on the wire, by group and code.
  std::vector<std::pair<int, int>> WrittenCodes() {
    std::vector<std::pair<int, int>> codes;
    for (const auto& f : hubvox->History()) {
      // Frames shorter than 24 bytes are skipped, which leaves p below with at least 20 bytes, so
      // p[19] is always in range.
      if (f.size() < 4 + 20) continue;
      // The payload drops the frame's first three bytes and its last byte.
      std::vector<uint8_t> p(f.begin() + 3, f.end() - 1);
      // Only frames with these two marker bytes, and a group byte other than 247, count as writes.
      // Each one adds p[17] consecutive codes starting at p[18] in group p[19]. For example,
      // p[17]=3, p[18]=5, p[19]=0 gives {0,5}, {0,6}, {0,7}.
      if (p[10] == 99 && p[11] == 17 && p[19] != 247)
        for (int i = 0; i < p[17]; ++i) codes.emplace_back(p[19], p[18] + i);
    }
    return codes;
  }
  // The answer must be queued before the command runs, because the confirmation box is modal and
  // takes its answer from that queue.
  void Write(int command) {
    messages_->QueueAnswer(IDOK);  // the write's confirmation
    Command(view, command);
  }
  CPrmEditDoc* doc = nullptr;
  CPrmEditView* view = nullptr;
};

TEST_F(PrmEditViewTest, TheWindowsMenuBarCarriesItsCommands) {
  auto* frame = dynamic_cast<wxFrame*>(view->GetFrame());
  ASSERT_NE(frame, nullptr);
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  // Every drive command of the view must appear in the child window's menu bar; the streamed id
  // names a missing one.
  for (int command : {kCmdReadDrive, kCmdWriteChanged, kCmdWriteAllShown, kCmdWriteDifferFromFactory,
                      kCmdInitModeWrite, kCmdCompareDrive, kCmdInitializeData, kCmdSearch, kCmdConcealLevel1})
    EXPECT_NE(bar->FindItem(platform::ui::ToWxId(command)), nullptr) << command;
  // The main window's menus stay there beside the window's own.
  EXPECT_NE(bar->FindItem(wxID_OPEN), nullptr);
  EXPECT_NE(bar->FindItem(platform::ui::ToWxId(shell::kCmdDriveMonitor)), nullptr);
  // A command of the menu reaches the view: the read asks its confirmation.
  ModalScript script;
  // Sent to the frame rather than the view, so the test also checks the menu routing; the script
  // only counts the dialog it opens.
  wxCommandEvent event(wxEVT_MENU, platform::ui::ToWxId(kCmdReadDrive));
  frame->ProcessWindowEvent(event);
  EXPECT_EQ(script.Opened(), 1);
  // A main-window command of the window's menu bar reaches the main window.
  wxCommandEvent monitor(wxEVT_MENU, platform::ui::ToWxId(shell::kCmdDriveMonitor));
  frame->ProcessWindowEvent(monitor);
  // Pumping lets queued events run before the monitor's state is checked.
  shelltest::Pump(200);
  EXPECT_TRUE(shelltest::MainFrame()->IsMonitorOpen());
}

TEST_F(PrmEditViewTest, ReadingTheDriveTakesItsCodes) {
  // The drive holds F07 as 260, which the document shows as 2.6, while F44's 150 comes through as
  // 150.
  hubvox->SetCode(256, "F07", 260);
  hubvox->SetCode(256, "F44", 150);
  ModalScript script;
  // The first dialog, the question, is answered OK; the second, the transfer, is left to run and
  // close by itself.
  script.Then([](wxDialog* d) { shelltest::ClickButton(d, wxID_OK); }).Then([](wxDialog*) {});
  Command(view, kCmdReadDrive);
  EXPECT_EQ(script.Opened(), 2);  // the question and the transfer
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 2.6);
  EXPECT_DOUBLE_EQ(Entry(doc, "F44").value, 150);
  // The read asks through a dialog, not a message box, so nothing is recorded here.
  EXPECT_TRUE(messages_->Messages().empty());
  // The set keeps the name of the document's file.
  EXPECT_EQ(wxString::FromUTF8(doc->GetPrmDataSet()->Set().path), doc->GetFilename());
}

TEST_F(PrmEditViewTest, EachWriteKindSendsItsCodes) {
  // Changed codes only.
  ASSERT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.0), 0);
  hubvox->Must("reset");
  Write(kCmdWriteChanged);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtConfirmWriteChanged});
  // F07 was the only changed code, so exactly one pair goes out, and its 3.0 lands on the drive as
  // 300.
  EXPECT_EQ(WrittenCodes(), (std::vector<std::pair<int, int>>{{0, 7}}));
  EXPECT_EQ(hubvox->GetCode(256, "F07"), 300);

  // The codes that differ from their factory setting, never one at its
  // factory setting.
  hubvox->Must("reset");
  messages_->Clear();
  Write(kCmdWriteDifferFromFactory);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtConfirmWriteDiffer});
  auto written = WrittenCodes();
  // F07 still holds the 3.0 set above, so it differs from its factory value and must be among the
  // written codes.
  EXPECT_NE(std::find(written.begin(), written.end(), std::make_pair(0, 7)), written.end());
  const stParaEntry& f10 = Entry(doc, "F10");
  // Precondition: F10 sits at its factory value, so its absence below shows the filter at work.
  ASSERT_EQ(+f10.value, +f10.factoryDefault);
  EXPECT_EQ(std::find(written.begin(), written.end(), std::make_pair(0, 10)), written.end());

  // Every shown code.
  hubvox->Must("reset");
  // The drive's F08 is made to differ first, so the check below proves the write replaced it with
  // the document's value scaled by 100 and rounded.
  hubvox->SetCode(256, "F08", 500);
  messages_->Clear();
  Write(kCmdWriteAllShown);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtConfirmWriteAll});
  EXPECT_EQ(hubvox->GetCode(256, "F08"), static_cast<int>(Entry(doc, "F08").value * 100 + 0.5));
  // An all-shown write sends far more than the single changed code.
  EXPECT_GT(WrittenCodes().size(), 50u);
}

TEST_F(PrmEditViewTest, AWriteCancelledInItsQuestionSendsNothing) {
  ASSERT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.0), 0);
  hubvox->Must("reset");
  // Cancel answers the confirmation, which is the only message expected.
  messages_->QueueAnswer(IDCANCEL);
  Command(view, kCmdWriteChanged);
  EXPECT_TRUE(WrittenCodes().empty());
  EXPECT_EQ(messages_->Messages().size(), 1u);
}

TEST_F(PrmEditViewTest, ADriveOfAnotherKindIsRefusedBeforeAnythingIsWritten) {
  ASSERT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.0), 0);
  hubvox->SetCode(256, "u96", 0x3034);
  hubvox->Must("reset");
  // The kind code is set again after the reset, so the write finds it in place when it checks the
  // drive.
  hubvox->SetCode(256, "u96", 0x3034);
  Command(view, kCmdWriteChanged);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtDriveNotForSet});
  EXPECT_TRUE(WrittenCodes().empty());
}

TEST_F(PrmEditViewTest, ADriveOfAnotherCapacityAsksFirstAndCancelWritesNothing) {
  ASSERT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.0), 0);
  // A different u98 triggers the capacity question; cancelling it must stop the write before any
  // frame goes out.
  hubvox->SetCode(256, "u98", 17);
  messages_->QueueAnswer(IDCANCEL);
  Command(view, kCmdWriteChanged);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtCapacityDiffers});
  EXPECT_TRUE(WrittenCodes().empty());
}

TEST_F(PrmEditViewTest, ARunningDriveRefusesTheWriteAndTheDocumentKeepsItsValues) {
  ASSERT_EQ(doc->ChangeValue(Index(doc, "F03"), 1600), 0);  // run-locked
  // M14 set to 1 marks the drive as running.
  hubvox->SetCode(256, "M14", 1);
  const int before = hubvox->GetCode(256, "F03");
  Write(kCmdWriteChanged);
  EXPECT_EQ(hubvox->GetCode(256, "F03"), before);
  EXPECT_DOUBLE_EQ(Entry(doc, "F03").value, 1600);
  // Two messages: the confirmation answered by Write, then the refusal with its status.
  ASSERT_EQ(messages_->Messages().size(), 2u);
  EXPECT_EQ(messages_->Messages()[1].request.statusCode, kPrdDriveRunning);
}

TEST_F(PrmEditViewTest, ARefusedCodeIsNamed) {
  ASSERT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.0), 0);
  hubvox->Must("refuse 256 F07");
  Write(kCmdWriteChanged);
  ASSERT_EQ(messages_->Messages().size(), 2u);
  EXPECT_EQ(messages_->Messages()[1].request.statusCode, kPrdDriveRefused);
  // The refusal's text must name the code the drive turned down.
  EXPECT_NE(messages_->Messages()[1].request.text.find("F07"), std::string::npos);
}

TEST_F(PrmEditViewTest, AWriteWithoutAChosenStationSaysSoAndNeverSucceeds) {
  WriteConnectionFile(registry_.settingsFolder(), 7);  // a connection nobody uses
  view->GetSheet()->FillStationCombo();
  // -1 means no station is selected in the combo.
  ASSERT_EQ(view->GetSheet()->GetSelectedIndex(), -1);
  messages_->QueueAnswer(IDOK);
  // WriteToDrive reports failure with a nonzero result.
  EXPECT_NE(view->WriteToDrive(kWriteChanged), 0);
  EXPECT_TRUE(messages_->Saw(kTxtNoConnectionSelected));
}

TEST_F(PrmEditViewTest, TheInitializationWaitsWhileTheDriveIsBusyAndReadsTheDriveAfterwards) {
  hubvox->Must("initbusy 256 2500");
  hubvox->SetCode(256, "F07", 333);
  messages_->QueueAnswer(IDOK);
  const int result = view->ExecInitMode(4, 1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(hubvox->GetCode(256, "H03"), 0);
  // The drive's F07 no longer holds the 333 set before, and the document shows the new 180 as 1.8,
  // proving it read the drive after initializing.
  EXPECT_EQ(hubvox->GetCode(256, "F07"), 180);
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 1.8);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtInitModeConfirm});
}

TEST_F(PrmEditViewTest, PollingIsSuspendedAroundAWrite) {
  CMainFrame* main = shelltest::MainFrame();
  ASSERT_TRUE(main->IsPollingOn());
  bool suspendedDuringWrite = false;
  ASSERT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.0), 0);
  paramedit::Host host = paramedit::InstalledHost();
  auto run = host.runTransfer;
  // The wrapper records whether polling is off at the moment the transfer runs, then hands the job
  // to the installed transfer.
  host.runTransfer = [&](const paramedit::TransferJob& job) {
    suspendedDuringWrite = !main->IsPollingOn();
    run(job);
  };
  // ScopedHost keeps the wrapped host installed for the rest of this test.
  ScopedHost scoped(host);
  Write(kCmdWriteChanged);
  EXPECT_TRUE(suspendedDuringWrite);
  // Once the write is done, polling is on again.
  EXPECT_TRUE(main->IsPollingOn());
}

TEST_F(PrmEditViewTest, AReadThatChangedTheSetOffersSaveWhichKeepsTheValuesRead) {
  wxWindow* frame = view->GetFrame();
  // Each read answers its question with OK and expects exactly two dialogs.
  auto read = [&] {
    ModalScript script;
    script.Then([](wxDialog* d) { shelltest::ClickButton(d, wxID_OK); }).Then([](wxDialog*) {});
    Command(view, kCmdReadDrive);
    EXPECT_EQ(script.Opened(), 2);
  };
  EXPECT_FALSE(MenuItemEnabled(frame, wxID_SAVE)) << "the file as opened";
  hubvox->SetCode(256, "F07", 260);
  read();
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(MenuItemEnabled(frame, wxID_SAVE));
  // The menu item (and its Ctrl+S) sends its command to the window's frame.
  wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
  frame->ProcessWindowEvent(save);
  EXPECT_FALSE(doc->IsModified());
  // A separate data set reads the saved file, so the check sees what is on disk rather than the
  // open document.
  CPrmDataSet saved(kParaSetTypeRavo);
  ASSERT_EQ(saved.ReadFile(doc->GetFilename().utf8_string()), 0);
  EXPECT_DOUBLE_EQ(saved.GetEntry(Index(doc, "F07"))->value, 2.6);
  // A read that brings what the set holds changes nothing.
  read();
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(MenuItemEnabled(frame, wxID_SAVE));
}

TEST_F(PrmEditViewTest, SaveAsRenamesTheWindowAndTheMainTitleAtOnce) {
  const std::string path = files.file("Renamed.FNC2");
  // The queued path answers the save dialog that Save As opens.
  messages_->QueueFile(path);
  wxCommandEvent saveAs(wxEVT_MENU, wxID_SAVEAS);
  view->GetFrame()->ProcessWindowEvent(saveAs);
  ASSERT_TRUE(platform::FileExists(path));
  // The tab shows the child window's title.
  auto* frame = dynamic_cast<wxTopLevelWindow*>(view->GetFrame());
  ASSERT_NE(frame, nullptr);
  // The title has to start with the new name, so the name alone is not enough.
  EXPECT_TRUE(frame->GetTitle().StartsWith("Renamed.FNC2")) << frame->GetTitle();
  EXPECT_TRUE(shelltest::MainFrame()->GetTitle().Contains("Renamed.FNC2")) << shelltest::MainFrame()->GetTitle();
  EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(path));
}

}  // namespace
}  // namespace paramtest
