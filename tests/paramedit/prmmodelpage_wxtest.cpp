// The information page in the editing window of the sample file, and the
// listing printout of the sample set into a PostScript file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "controls/listprinter.h"
#include "paramedit/core/listingprint.h"
#include "paramedit/core/modelchoices.h"
#include "paramedit/core/paramids.h"
#include "paramedit/fnccomparelistdlg.h"
#include "paramedit/fnccomparepage.h"
#include "paramedit/fnccomparesrcdlg.h"
#include "paramedit/prmcharteditpage.h"
#include "paramedit/prmlistingprintout.h"
#include "paramedit/prmmodelpage.h"
#include "paramedit/uiesheet.h"
#include "paramwindowtest.h"
#include "wxresources.h"
#include "shell/doctemplate.h"
#include "shell/tavrelapp.h"
#include "parvio.h"

namespace paramtest {
namespace {

using namespace paramedit;

class PrmModelPageTest : public ParamWindowTest {
 protected:
  void SetUp() override {
    ParamWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSampleView(doc, view));
    page = dynamic_cast<CPrmModelPage*>(view->GetPageSlot(kSlotModel));
    ASSERT_NE(page, nullptr);
  }
  void ShowPage() {
    wxNotebook* tabs = view->GetSheet()->GetTabControl();
    for (size_t i = 0; i < tabs->GetPageCount(); ++i)
      if (tabs->GetPage(i) == page) tabs->SetSelection(i);
    shelltest::Pump(200);
  }
  template <class T>
  T* Control(int id) {
    return dynamic_cast<T*>(page->FindWindow(id));
  }
  void Choose(int listId, int position) {
    auto* list = Control<wxChoice>(listId);
    list->SetSelection(position);
    wxCommandEvent event(wxEVT_CHOICE, listId);
    event.SetInt(position);
    list->GetEventHandler()->ProcessEvent(event);
  }
  int Word(const char* name) { return static_cast<int>(Entry(doc, name).value); }

  CPrmEditDoc* doc = nullptr;
  CPrmEditView* view = nullptr;
  CPrmModelPage* page = nullptr;
};

TEST_F(PrmModelPageTest, ThePageShowsWhatTheSetIs) {
  ShowPage();
  EXPECT_EQ(Control<wxTextCtrl>(kIdInfoDriveType)->GetValue(), "LM");
  EXPECT_EQ(Control<wxTextCtrl>(kIdInfoDefinitionFile)->GetValue(), "fnc_vx3t_1203a.csv");
  EXPECT_FALSE(Control<wxTextCtrl>(kIdInfoStamp)->GetValue().empty());
  EXPECT_FALSE(Control<wxTextCtrl>(kIdInfoFileName)->GetValue().empty());
  EXPECT_EQ(Control<wxChoice>(kIdInfoVoltage)->GetStringSelection(), "400V");
  EXPECT_EQ(Control<wxChoice>(kIdInfoCapacity)->GetStringSelection(), "18.5kW");
  EXPECT_EQ(Control<wxChoice>(kIdInfoRegion)->GetSelection(), 2);
  Control<wxTextCtrl>(kIdInfoComment)->SetValue("Lift 3, after the motor change");
  shelltest::Pump(100);
  EXPECT_TRUE(shelltest::SaveWindowPicture(view->GetFrame(), testsupport::ArtifactFolder() + "paramedit-information.png"));
}

TEST_F(PrmModelPageTest, TypingTheCommentStoresItAndARefreshDoesNot) {
  ShowPage();
  const std::string before = doc->GetPrmDataSet()->GetFileComment();
  page->RefreshPage();
  EXPECT_EQ(doc->GetPrmDataSet()->GetFileComment(), before);
  Control<wxTextCtrl>(kIdInfoComment)->SetValue("new comment");
  EXPECT_EQ(doc->GetPrmDataSet()->GetFileComment(), "new comment");
  Control<wxTextCtrl>(kIdInfoComment)->SetValue(std::string(600, 'x'));
  EXPECT_EQ(doc->GetPrmDataSet()->GetFileComment().size(), static_cast<size_t>(kCommentMaxChars));
}

TEST_F(PrmModelPageTest, ChoicesAskFirstAndChangeTheModelWords) {
  ShowPage();
  // Cancel keeps everything.
  messages_->QueueAnswer(IDCANCEL);
  Choose(kIdInfoRegion, 0);
  EXPECT_TRUE(messages_->Saw(kTxtRegionQuestion));
  EXPECT_EQ(Control<wxChoice>(kIdInfoRegion)->GetSelection(), 2);
  EXPECT_EQ(Word("u96"), 0xE034);
  // OK: region 0 gives u96 0xE014 and u97 0.
  messages_->QueueAnswer(IDOK);
  Choose(kIdInfoRegion, 0);
  EXPECT_EQ(Word("u96"), 0xE014);
  EXPECT_EQ(Word("u97"), 0);
  // The 200V class keeps 18.5kW; then 5.5kW.
  messages_->QueueAnswer(IDOK);
  Choose(kIdInfoVoltage, 0);
  EXPECT_EQ(Word("u96"), 0xE012);
  EXPECT_EQ(Control<wxChoice>(kIdInfoCapacity)->GetStringSelection(), "18.5kW");
  messages_->QueueAnswer(IDOK);
  Choose(kIdInfoCapacity, 4);
  EXPECT_EQ(Word("u98"), 12);
  EXPECT_FALSE(messages_->Saw(kTxtCapacityRefused));
}

// After Save As the set is the new file: the page names it, and so do a
// comparison, its report and its CSV.
TEST_F(PrmModelPageTest, AfterSaveAsThePageAndAComparisonNameTheNewFile) {
  messages_->QueueFile(files.file("Plain.FNC2"));
  wxCommandEvent saveAs(wxEVT_MENU, wxID_SAVEAS);
  view->GetFrame()->ProcessWindowEvent(saveAs);
  ASSERT_EQ(wxFileName(doc->GetFilename()).GetFullName(), "Plain.FNC2");
  ShowPage();
  EXPECT_EQ(Control<wxTextCtrl>(kIdInfoFileName)->GetValue(), "Plain.FNC2");

  CFncComparePage* compare = view->GetComparePage();
  compare->GetSourceDlg()->GetPathEdit()->SetValue(wxString::FromUTF8(SampleFile()));
  ASSERT_TRUE(compare->GetSourceDlg()->Compare());
  CFncCompareListDlg* list = compare->ExistingCompareList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetSidesText(), "Compared: Plain.FNC2 with SampleDrive.FNC2");
  const std::string report = files.file("Plain.cmp"), csv = files.file("Plain.csv");
  ASSERT_TRUE(list->ExportTo(report));
  ASSERT_TRUE(list->ExportTo(csv));
  EXPECT_EQ(testsupport::ReadFile(report).rfind("Comparison of: Plain.FNC2\r\n", 0), 0u);
  EXPECT_EQ(testsupport::ReadFile(csv).rfind("Function code,Name,\"Plain.FNC2\",\"SampleDrive.FNC2\"", 0), 0u);
  list->Hide();
}

// "Compare again" after Save As compares the document under its new name:
// the heading, the report, the CSV column and the printed page all name
// the new file, and none the name it had when the comparison began.
TEST_F(PrmModelPageTest, CompareAgainAfterSaveAsNamesTheDocumentByItsNewNameInHeadingExportsAndPrint) {
  std::string other = testsupport::ReadFile(SampleFile());
  const size_t f07 = other.find("\nF07,");
  ASSERT_NE(f07, std::string::npos);
  other.replace(other.find("2.50", f07), 4, "3.10");
  const std::string otherPath = files.file("B.FNC2");
  testsupport::WriteFile(otherPath, other);
  CFncComparePage* compare = view->GetComparePage();
  compare->GetSourceDlg()->GetPathEdit()->SetValue(wxString::FromUTF8(otherPath));
  ASSERT_TRUE(compare->GetSourceDlg()->Compare());
  CFncCompareListDlg* list = compare->ExistingCompareList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetSidesText(), "Compared: SampleDrive.FNC2 with B.FNC2");
  ASSERT_EQ(list->GetRowCount(), 1);

  wxFileName::Mkdir(files.file("sub"));
  messages_->QueueFile(files.file("sub/Renamed.FNC2"));
  wxCommandEvent saveAs(wxEVT_MENU, wxID_SAVEAS);
  view->GetFrame()->ProcessWindowEvent(saveAs);
  ASSERT_EQ(wxFileName(doc->GetFilename()).GetFullName(), "Renamed.FNC2");
  // The document changed since the first run: the run again shows it.
  ASSERT_EQ(doc->ChangeValue(Index(doc, "F08"), 1.5), 0);

  shelltest::ClickButton(list, kIdCompareListAgain);
  shelltest::Pump(100);
  EXPECT_EQ(list->GetSidesText(), "Compared: Renamed.FNC2 with B.FNC2");
  EXPECT_EQ(list->GetRowCount(), 2);
  const std::string report = files.file("Again.cmp"), csv = files.file("Again.csv");
  messages_->QueueFile(report);
  shelltest::ClickButton(list, kIdCompareListExport);
  messages_->QueueFile(csv);
  shelltest::ClickButton(list, kIdCompareListExport);
  const std::string reportText = testsupport::ReadFile(report), csvText = testsupport::ReadFile(csv);
  EXPECT_EQ(reportText.rfind("Comparison of: Renamed.FNC2\r\n", 0), 0u) << reportText.substr(0, 60);
  EXPECT_EQ(csvText.rfind("Function code,Name,\"Renamed.FNC2\",\"B.FNC2\"", 0), 0u) << csvText.substr(0, 60);

  // The printed comparison names the document as its heading and exports do.
  wxNotebook* tabs = view->GetSheet()->GetTabControl();
  for (size_t i = 0; i < tabs->GetPageCount(); ++i)
    if (tabs->GetPage(i) == view->GetPageSlot(kSlotComparePage)) tabs->SetSelection(i);
  shelltest::Pump(200);
  ASSERT_EQ(view->GetSheet()->GetActiveIndex(), kTabCompare);
  std::unique_ptr<wxPrintout> created(view->OnCreatePrintout());
  auto* printout = dynamic_cast<CPrmListingPrintout*>(created.get());
  ASSERT_NE(printout, nullptr);
  const std::string printed = files.file("Again.ps");
  ASSERT_TRUE(PrintToPostScriptFile(*printout, printed));
  const std::string page = testsupport::ReadFile(printed);
  EXPECT_NE(page.find("Comparison of: Renamed.FNC2"), std::string::npos);
  for (const std::string& text : {reportText, csvText, page, list->GetSidesText().utf8_string()})
    EXPECT_EQ(text.find("SampleDrive"), std::string::npos) << "the old name is gone everywhere";
  list->Hide();
  Discard(doc);
}

// Re-targeting the set, rebuilding it and typing its comment are changes
// the file does not hold yet: each marks the document, so Save offers
// itself and the close asks. The rebuild keeps the values, the comment and
// the set's name.
TEST_F(PrmModelPageTest, ReTargetingRebuildingAndTheCommentMarkTheDocumentAndTheRebuildKeepsCommentAndName) {
  ShowPage();
  const std::string comment = doc->GetPrmDataSet()->GetFileComment();
  ASSERT_FALSE(comment.empty());
  ASSERT_STREQ(doc->GetPrmDataSet()->Set().name, "SIM");
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"region", [&] { messages_->QueueAnswer(IDOK); Choose(kIdInfoRegion, 0); }},
      {"voltage", [&] { messages_->QueueAnswer(IDOK); Choose(kIdInfoVoltage, 0); }},
      {"capacity", [&] { messages_->QueueAnswer(IDOK); Choose(kIdInfoCapacity, 4); }},
      {"rebuild",
       [&] {
         ASSERT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.0), 0);
         doc->Modify(false);
         ASSERT_EQ(page->RebuildFrom(SampleDefinition()), 0);
       }},
      {"comment", [&] { Control<wxTextCtrl>(kIdInfoComment)->SetValue(comment + " (checked)"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc->Modify(false);
    c.change();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(MenuItemEnabled(view->GetFrame(), wxID_SAVE));
  }
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 3.0) << "the rebuild keeps the values";
  EXPECT_STREQ(doc->GetPrmDataSet()->Set().name, "SIM");
  EXPECT_EQ(doc->GetPrmDataSet()->GetFileComment(), comment + " (checked)");

  // Saved, the header keeps the name and the file its comment.
  const std::string saved = files.file("Rebuilt.FNC2");
  ASSERT_TRUE(doc->OnSaveDocument(wxString::FromUTF8(saved)));
  const std::string text = testsupport::ReadFile(saved);
  EXPECT_EQ(text.rfind("INVERTER,RAVO, SIM,", 0), 0u) << text.substr(0, 60);
  EXPECT_NE(text.find(comment), std::string::npos);

  // A rebuild after the save: the close asks before the change is lost.
  ASSERT_EQ(page->RebuildFrom(SampleDefinition()), 0);
  shelltest::ModalScript script;
  script.Then([](wxDialog* question) { shelltest::ClickButton(question, wxID_CANCEL); });
  EXPECT_FALSE(shelltest::App().GetDocManager()->CloseDocument(doc));
  EXPECT_EQ(script.Opened(), 1);
}

// A rebuild from a definition without F44 moves the later codes up a line:
// the user list shown in the table follows its codes at once, and the Code
// and Factory boxes name the code the table shows.
TEST_F(PrmModelPageTest, AfterARebuildTheUserListShowsItsCodesOnTheirNewLines) {
  CPrmChartEditPage* chart = view->GetChartPage();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !chart->ShownRows().empty(); }));
  auto shownNames = [&] {
    std::vector<std::string> names;
    for (int row : chart->ShownRows()) names.push_back(doc->GetEntry(row)->name);
    return names;
  };
  ASSERT_TRUE(chart->SelectTreeItem(platform::ui::LoadText(kTxtUserList1)));
  shelltest::Pump(50);
  ASSERT_EQ(shownNames(), std::vector<std::string>{"C11"});
  const int before = Index(doc, "C11");

  ShowPage();
  messages_->QueueFile(testsupport::InstalledProgramFolder() + "fnc_vx3t_1100a.csv");
  shelltest::ClickButton(page, kIdInfoReadCsv);
  shelltest::Pump(100);
  ASSERT_EQ(Control<wxTextCtrl>(kIdInfoDefinitionFile)->GetValue(), "fnc_vx3t_1100a.csv");
  ASSERT_STRNE(doc->GetEntry(before)->name, "C11") << "C11 moved to another row";

  wxNotebook* tabs = view->GetSheet()->GetTabControl();
  tabs->SetSelection(0);
  shelltest::Pump(200);
  EXPECT_EQ(shownNames(), std::vector<std::string>{"C11"});
  auto* code = dynamic_cast<wxTextCtrl*>(chart->FindWindow(kIdChartName));
  auto* factory = dynamic_cast<wxTextCtrl*>(chart->FindWindow(kIdChartFactory));
  ASSERT_TRUE(code && factory);
  EXPECT_EQ(code->GetValue(), chart->CellText(Index(doc, "C11"), 2));
  EXPECT_EQ(factory->GetValue(), chart->CellText(Index(doc, "C11"), kChartFactoryColumn));
  EXPECT_EQ(chart->GetCurrentRow(), Index(doc, "C11"));
  // What the right-click menu offers for the row: the code is in a list.
  const stParaSet& set = doc->GetPrmDataSet()->Set();
  EXPECT_EQ(UserListOf(set, set.entries[chart->GetCurrentRow() - 1],
                       UserListNames{platform::ui::LoadText(kTxtUserList1).utf8_string(),
                                     platform::ui::LoadText(kTxtUserList2).utf8_string(),
                                     platform::ui::LoadText(kTxtUserList3).utf8_string()}),
            1);
}

TEST_F(PrmModelPageTest, TheSampleSetPrintsIntoAPostScriptFile) {
  std::unique_ptr<wxPrintout> created(view->OnCreatePrintout());
  auto* printout = dynamic_cast<CPrmListingPrintout*>(created.get());
  ASSERT_NE(printout, nullptr);
  const std::string path = files.file("listing.ps");
  ASSERT_TRUE(PrintToPostScriptFile(*printout, path));
  const int lines = printout->Job().LineCount();
  EXPECT_GT(lines, 100);
  // A4 portrait on the PostScript printer: the sheet view's page count.
  int widthMm = 0, heightMm = 0;
  printout->GetPageSizeMM(&widthMm, &heightMm);
  const int pages = ListingPageCount(lines, heightMm);
  EXPECT_EQ(printout->PageCount(), pages);
  EXPECT_EQ(testsupport::PostScriptPages(path), pages);
  // Page 2 goes on with the line after the last of page 1.
  const LineRange first = ListingLineRange(printout->Geometry(), 1, lines);
  const LineRange second = ListingLineRange(printout->Geometry(), 2, lines);
  EXPECT_EQ(second.first, first.last + 1);
  EXPECT_EQ(first.last, SheetLinesPerPage(heightMm) - kListingHeaderLines);
  const std::string ps = testsupport::ReadFile(path);
  EXPECT_NE(ps.find("1 / " + std::to_string(pages)), std::string::npos);
  EXPECT_NE(ps.find("SampleDrive.FNC2"), std::string::npos);
  testsupport::PostScriptPageToPng(path, 1, testsupport::ArtifactFolder() + "paramedit-listing-page1.png", 72);
}

TEST_F(PrmModelPageTest, TheShortListingPrintsInColumnsSideBySide) {
  shelltest::ModalScript script;
  script.Then([](wxDialog* print) {
    shelltest::Control<wxCheckBox>(print, kIdPrintOptionField)->SetValue(true);
    shelltest::ClickButton(print, wxID_OK);
  });
  ASSERT_TRUE(view->GetChartPage()->ChoosePrintOption());
  std::unique_ptr<wxPrintout> created(view->OnCreatePrintout());
  auto* printout = dynamic_cast<CPrmListingPrintout*>(created.get());
  ASSERT_NE(printout, nullptr);
  const std::string path = files.file("columns.ps");
  ASSERT_TRUE(PrintToPostScriptFile(*printout, path));
  EXPECT_TRUE(printout->Job().InColumns());
  EXPECT_EQ(printout->Job().Heading(), "FNo. Set value");
  // The sample set's short lines fit in the columns of one page.
  EXPECT_EQ(printout->PageCount(), 1);
  EXPECT_EQ(testsupport::PostScriptPages(path), 1);
  testsupport::PostScriptPageToPng(path, 1, testsupport::ArtifactFolder() + "paramedit-listing-columns.png", 72);
}

TEST_F(PrmModelPageTest, WhileTheComparePageIsInFrontTheComparisonPrints) {
  wxNotebook* tabs = view->GetSheet()->GetTabControl();
  for (size_t i = 0; i < tabs->GetPageCount(); ++i)
    if (tabs->GetPage(i) == view->GetPageSlot(kSlotComparePage)) tabs->SetSelection(i);
  shelltest::Pump(200);
  ASSERT_EQ(view->GetSheet()->GetActiveIndex(), kTabCompare);
  std::unique_ptr<wxPrintout> created(view->OnCreatePrintout());
  auto* printout = dynamic_cast<CPrmListingPrintout*>(created.get());
  ASSERT_NE(printout, nullptr);
  ASSERT_TRUE(PrintToPostScriptFile(*printout, files.file("compare.ps")));
  EXPECT_TRUE(printout->Job().comparison);
  EXPECT_NE(testsupport::ReadFile(files.file("compare.ps")).find("Comparison of: SampleDrive.FNC2"), std::string::npos);
}

// Rebuilt from a definition file chosen outside the program folder through
// the page's button, the set is saved and opened again: a saved set names
// its definition by file name, which opening looks for in the program
// folder. A copy of the installed definition is read as the installed one,
// and the file saved opens again, its "Saved:" line the file's own; a file
// the program folder does not hold is refused and told, the set unchanged.
TEST_F(PrmModelPageTest, ARebuildFromOutsideTheProgramFolderSavesAFileThatOpensAgainOrIsRefused) {
  ShowPage();
  const std::string definition = testsupport::ReadFile(SampleDefinition());
  const std::string copy = files.file("fnc_vx3t_1203a.csv"), other = files.file("fnc_vx3t_1299a.csv");
  testsupport::WriteFile(copy, definition);
  testsupport::WriteFile(other, definition);
  const wxString stamp = Control<wxTextCtrl>(kIdInfoStamp)->GetValue();
  ASSERT_FALSE(stamp.empty());
  auto rebuildFrom = [&](const std::string& chosen) {
    messages_->Clear();
    messages_->QueueFile(chosen);
    wxCommandEvent button(wxEVT_BUTTON, kIdInfoReadCsv);
    button.SetEventObject(page->FindWindow(kIdInfoReadCsv));
    page->FindWindow(kIdInfoReadCsv)->GetEventHandler()->ProcessEvent(button);
    shelltest::Pump(100);
  };

  rebuildFrom(other);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtRebuildDefinitionElsewhere});
  EXPECT_NE(messages_->Messages()[0].request.text.find(other), std::string::npos);
  EXPECT_FALSE(doc->IsModified()) << "the set unchanged";

  rebuildFrom(copy);
  EXPECT_TRUE(messages_->TextIds().empty());
  ASSERT_TRUE(doc->IsModified()) << "rebuilt";
  EXPECT_EQ(Control<wxTextCtrl>(kIdInfoStamp)->GetValue(), stamp) << "a rebuild is no save";
  const std::string saved = files.file("Rebuilt.FNC2");
  ASSERT_TRUE(doc->OnSaveDocument(wxString::FromUTF8(saved)));
  Discard(doc);
  ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
  shelltest::Pump(100);
  messages_->Clear();
  doc = dynamic_cast<CPrmEditDoc*>(shelltest::App().OpenDocumentFile(wxString::FromUTF8(saved)));
  ASSERT_NE(doc, nullptr) << "the file opens again";
  EXPECT_TRUE(messages_->TextIds().empty());
  Discard(doc);
}

}  // namespace
}  // namespace paramtest
