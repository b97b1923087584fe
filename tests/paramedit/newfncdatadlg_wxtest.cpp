// New function-code data from the main window's command: the dialog's
// sources against hubvox's simulated drive set to the models of the family.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/radiobut.h>

#include "paramedit/core/paramids.h"
#include "paramedit/newfncdatadlg.h"
#include "paramwindowtest.h"
#include "parvio.h"
#include "shell/core/shellids.h"
#include "shell/mainframe.h"
#include "shell/doctemplate.h"
#include "shell/tavrelapp.h"

namespace paramtest {
namespace {

using namespace paramedit;

// Fixture for driving the new-data command through the main window, with the dialogs played by a
// modal script and the results checked on the documents that appear.
class NewDataTest : public ParamWindowTest {
 protected:
  // Collects only the parameter-edit documents of the document manager, so documents of other
  // types never count as new.
  std::vector<CPrmEditDoc*> Documents() {
    std::vector<CPrmEditDoc*> docs;
    for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
      if (auto* prm = dynamic_cast<CPrmEditDoc*>(doc)) docs.push_back(prm);
    return docs;
  }
  // Runs the main window's new-data command; step plays the dialog.
  // readsDrive: a drive read's progress dialog follows, which ends by itself.
  CPrmEditDoc* NewData(const shelltest::ModalScript::Step& step, bool readsDrive = false) {
    // The count before the command lets the newest document be told apart from ones already open.
    const size_t before = Documents().size();
    shelltest::ModalScript script;
    script.Then(step);
    // The drive read's progress dialog needs no action, so an empty step only lets the script
    // count it as the second modal window.
    if (readsDrive) script.Then([](wxDialog*) {});
    wxCommandEvent event(wxEVT_MENU, shell::kCmdNewFncData);
    // Sends the menu command to the main window as if it were chosen from its menu.
    shelltest::MainFrame()->ProcessWindowEvent(event);
    shelltest::Pump(100);
    // One modal window for the dialog alone, two when a drive read follows; a different count
    // means an unexpected or missing dialog.
    EXPECT_EQ(script.Opened(), readsDrive ? 2 : 1);
    const auto docs = Documents();
    // The last document listed is taken as the new one; nullptr when the list did not grow, as
    // when the dialog is refused or the file dialog is cancelled.
    return docs.size() > before ? docs.back() : nullptr;
  }
  // Discards the document, deletes its views, then pumps the loop so the closing takes effect
  // before the next case opens another document.
  static void Close(CPrmEditDoc* doc) {
    Discard(doc);
    doc->DeleteAllViews();
    shelltest::Pump(50);
  }
  // Checks that the modal window is the new-data dialog, so a test can call its choice methods.
  static CNewFncDataDlg* Dialog(wxDialog* d) {
    auto* dialog = dynamic_cast<CNewFncDataDlg*>(d);
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
};

// A table of drive models: the document the drive source creates reads the
// drive with the definition of its version, file kind 4 and its variant.
TEST_F(NewDataTest, TheDriveSourceCreatesTheDocumentOfTheDrivesModel) {
  struct Case {
    int typeWord;
    int version;
    const char* definition;
    int variant;
    const char* absent;
  } cases[] = {
      {0xE034, 1203, "fnc_vx3t_1203a.csv", 2, nullptr},
      {0xE054, 1100, "fnc_vx3t_1100a.csv", 4, "F44"},
      {0xE014, 5010, "fnc_vx3t_5010a.csv", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    hubvox->Must("model 256 " + std::to_string(c.typeWord) + " " + std::to_string(c.version));
    // Resetting the file type first shows that the drive read itself sets it to 4.
    shelltest::App().SetFileType(0);
    CPrmEditDoc* doc = NewData([](wxDialog* d) {
      EXPECT_TRUE(shelltest::Control<wxRadioButton>(d, kIdSourceDrive)->GetValue());
      shelltest::ClickButton(d, wxID_OK);
    }, true);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(shelltest::App().GetFileType(), 4);
    EXPECT_EQ(shelltest::MainFrame()->GetNextInitialDataPath(), testsupport::InstalledProgramFolder() + c.definition);
    EXPECT_GT(shelltest::MainFrame()->GetNextGroupCount(), 1);
    // The document is built with as many new groups as the main window was told to expect.
    EXPECT_EQ(doc->GetNewDataCount(), shelltest::MainFrame()->GetNextGroupCount());
    EXPECT_EQ(+Entry(doc, "u97").value, c.variant);
    EXPECT_EQ(+Entry(doc, "W87").value, c.version);
    // An index below 1 means the set has no such code.
    if (c.absent) { EXPECT_LT(Index(doc, c.absent), 1); }
    Close(doc);
  }
  // No case of the table shows a message.
  EXPECT_TRUE(messages_->Messages().empty());
}

TEST_F(NewDataTest, ADriveWithoutADefinitionIsRefusedAndCreatesNoDocument) {
  struct Case {
    const char* model;
    std::vector<uint32_t> texts;
  } cases[] = {
      {"model 256 0x3034 1203", {kTxtDriveTypeUnreadable}},  // not a lift drive
      {"model 256 0xE034 50", {kTxtDefinitionUnreadable, kTxtDriveTypeUnreadable}},  // a version without a file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // Cleared per case so that only this case's messages are compared.
    messages_->Clear();
    hubvox->Must(c.model);
    // Without a drive read only the dialog opens, and no document results.
    EXPECT_EQ(NewData([](wxDialog* d) { shelltest::ClickButton(d, wxID_OK); }), nullptr);
    std::vector<uint32_t> shown;
    for (const auto& m : messages_->Messages()) shown.push_back(m.request.textId);
    EXPECT_EQ(shown, c.texts);
  }
  // The last message shown names the connection that was read.
  EXPECT_NE(messages_->Messages().back().request.text.find("Connection 1:"), std::string::npos);
}

TEST_F(NewDataTest, TheInitialDataSourceBuildsTheChosenRegionAndFile) {
  CPrmEditDoc* doc = NewData([](wxDialog* d) {
    CNewFncDataDlg* dialog = Dialog(d);
    dialog->ChooseSource(kIdSourceInitialData);
    EXPECT_TRUE(shelltest::Control<wxChoice>(d, kIdRegionList)->IsEnabled());
    EXPECT_FALSE(shelltest::Control<wxChoice>(d, kIdNewDataStations)->IsEnabled());
    EXPECT_EQ(dialog->GetInitDataPath(), testsupport::InstalledProgramFolder() + "fnc_vx3t_1203a.csv");
    // Search mode 1 moves the chosen definition from the 1203 file to the 5010 file.
    dialog->ChooseSearchMode(1);  // the newest from 50 up: the R model
    EXPECT_EQ(dialog->GetInitDataPath(), testsupport::InstalledProgramFolder() + "fnc_vx3t_5010a.csv");
    dialog->ChooseRegion(1);
    shelltest::ClickButton(d, wxID_OK);
  });
  ASSERT_NE(doc, nullptr);
  // No data messages reach the simulated drive: the document is built from the definition file
  // alone.
  EXPECT_EQ(hubvox->DataMessages(), 0);  // built without the drive
  EXPECT_EQ(shelltest::MainFrame()->GetNextGroupCount(), 0);
  EXPECT_EQ(+doc->GetPrmDataSet()->Set().u97Value, 1);
  EXPECT_EQ(+Entry(doc, "K69").value, 1);
  EXPECT_EQ(+Entry(doc, "W87").value, 5010);
  Close(doc);
}

TEST_F(NewDataTest, AnExistingFileDisablesTheOtherChoicesAndAsksForTheFile) {
  const auto before = Documents().size();
  EXPECT_EQ(NewData([](wxDialog* d) {
              Dialog(d)->ChooseSource(kIdSourceFile);
              // With the file source chosen, the region, definition browse, station list and both
              // search modes are all disabled.
              for (int id : {kIdRegionList, kIdBrowseInitialData, kIdNewDataStations, kIdSearchBelow50,
                             kIdSearchFrom50})
                EXPECT_FALSE(d->FindWindow(id)->IsEnabled()) << id;
              shelltest::ClickButton(d, wxID_OK);
            }),
            nullptr);  // the file dialog that follows is cancelled
  EXPECT_EQ(Documents().size(), before);
}

TEST_F(NewDataTest, WithoutACurrentConnectionTheLastStationIsTakenOnOK) {
  // A connection file with no current connection makes the dialog start on the last listed
  // station, index 1.
  WriteConnectionFile(registry_.settingsFolder(), 0);
  NewData([](wxDialog* d) {
    CNewFncDataDlg* dialog = Dialog(d);
    EXPECT_EQ(dialog->GetStationIndex(), 1);
    EXPECT_EQ(shelltest::Control<wxChoice>(d, kIdNewDataStations)->GetStringSelection().Left(5), "No. 2");
    EXPECT_TRUE(shelltest::SaveWindowPicture(d, testsupport::ArtifactFolder() + "paramedit-newdata-dialog.png"));
    dialog->ChooseSource(kIdSourceFile);
    shelltest::ClickButton(d, wxID_OK);
  });
  // On OK the chosen station becomes the current connection, read back here as 2 even though a
  // file source was chosen.
  short current = 0;
  ASSERT_EQ(srvPrd_Amp_Rd(&current), 0);
  EXPECT_EQ(current, 2);
}

TEST_F(NewDataTest, AnotherStationIsReadOnOK) {
  hubvox->Must("model 256 0xE054 1100");
  // The current connection 2 preselects index 1; choosing index 0 makes OK read the simulated
  // drive with the 1100 model.
  WriteConnectionFile(registry_.settingsFolder(), 2);
  CPrmEditDoc* doc = NewData([](wxDialog* d) {
    CNewFncDataDlg* dialog = Dialog(d);
    EXPECT_EQ(dialog->GetStationIndex(), 1);
    dialog->ChooseStation(0);  // the simulator
    shelltest::ClickButton(d, wxID_OK);
  }, true);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(+Entry(doc, "W87").value, 1100);
  Close(doc);
}

}  // namespace
}  // namespace paramtest
