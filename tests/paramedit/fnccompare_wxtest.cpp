// The compare page, its file pane and the compare list, driven as a user
// would through the editing window, against the test's own hubvox.
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "controls/okcancelpage.h"
#include "paramedit/core/codeinformation.h"
#include "paramedit/core/compare.h"
#include "paramedit/core/drivechecks.h"
#include "paramedit/core/paramids.h"
#include "paramedit/fnccomparelistdlg.h"
#include "paramedit/fnccomparepage.h"
#include "paramedit/fnccomparesrcdlg.h"
#include "paramedit/uiesheet.h"
#include "paramwindowtest.h"
#include "parvio.h"
#include "shell/mainframe.h"
#include "textfile.h"

namespace paramtest {
namespace {

using namespace paramedit;

// Fixture that opens the sample file in its own editing window and takes its compare page; every
// test starts on that page with its two source tabs and its file pane, and with no compare list
// made yet.
class ComparePageTest : public ParamWindowTest {
 protected:
  // Each piece is asserted here because the tests reach through page->GetTabs() and GetSourceDlg()
  // without checking them again.
  void SetUp() override {
    ParamWindowTest::SetUp();
    doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    page = view->GetComparePage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetTabs(), nullptr);
    ASSERT_NE(page->GetSourceDlg(), nullptr);
  }
  void TearDown() override {
    // A test may hook the information window with a lambda that captures its own locals; clearing
    // the hook first means no later selection calls into a finished test's stack.
    SetCodeInformationHook(nullptr);
    ParamWindowTest::TearDown();
  }

  // Finds the page in the sheet by pointer and selects its tab; if the page is not there nothing
  // is selected, and the pump lets the toolkit lay the page out before anything is clicked or
  // measured in it.
  void BringPageToFront() {
    CUieSheet* sheet = view->GetSheet();
    for (int i = 0; i < sheet->GetPageCount(); ++i)
      if (sheet->GetPage(i) == page) sheet->GetTabControl()->SetSelection(static_cast<size_t>(i));
    shelltest::Pump(100);
  }

  // A copy of the sample file with F07 at another value.
  std::string OtherFile(double f07) {
    // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function with a
    // value; comparing the sample with this file lists F07 alone, as the file-pane tests assert
    // with one row.
    CPrmDataSet other(kParaSetTypeRavo);
    EXPECT_EQ(other.ReadFile(SampleFile()), 0);
    EXPECT_EQ(other.ChangeValue(srvPrd_Func_Get(&other.Set(), "F07"), f07), 0);
    const std::string path = files.file("Other.FNC2");
    EXPECT_EQ(other.WriteFile(path), 0);
    return path;
  }

  // Item i of the result is row i of the list, which is what lets a test turn a found position
  // back into a row index.
  static std::vector<std::string> Column(wxListCtrl* list, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->GetItemCount(); ++i) texts.push_back(list->GetItemText(i, column).utf8_string());
    return texts;
  }

  CPrmEditDoc* doc = nullptr;
  CPrmEditView* view = nullptr;
  CFncComparePage* page = nullptr;
};

TEST_F(ComparePageTest, ThePageOffersTheDriveAndAFileAndPrintsItsHeadingAloneBeforeAComparison) {
  EXPECT_EQ(page->GetCaption(), "Compare");
  ASSERT_EQ(page->GetTabs()->GetPageCount(), 2u);
  EXPECT_EQ(page->GetTabs()->GetPageText(0), "Drive");
  EXPECT_EQ(page->GetTabs()->GetPageText(1), "Parameter file");
  EXPECT_EQ(page->GetOkCancel()->GetCommandId(), kCmdCompareDrive);
  EXPECT_EQ(page->ExistingCompareList(), nullptr) << "the list is made on first need";

  auto block = std::make_unique<stParaPrintBlock>();
  // Set to 99 first, so the check below shows that FillPrintBlock clears the count when nothing
  // has been compared, rather than leaving what was there.
  block->lineCount = 99;
  page->FillPrintBlock(*block, false);
  EXPECT_EQ(+block->lineCount, 0);
  EXPECT_STREQ(block->heading,
               "FNo. Function code Name                                              Source   Destination");

  BringPageToFront();
  page->GetTabs()->SetSelection(1);
  page->GetSourceDlg()->GetPathEdit()->SetValue(wxString::FromUTF8(files.file("Other.FNC2")));
  // The toolkit sizes the newly shown tab when it gets to it, sooner or later.
  EXPECT_TRUE(shelltest::PumpUntil([&] { return page->GetSourceDlg()->IsShownOnScreen(); }));
  // More than 300 pixels wide shows that the edit was stretched with the page and not left at a
  // small fixed size.
  EXPECT_TRUE(shelltest::PumpUntil([&] { return page->GetSourceDlg()->GetPathEdit()->GetSize().x > 300; }))
      << "the path edit follows the page's width";
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                           testsupport::ArtifactFolder() + "paramedit-compare-page.png"));
}

TEST_F(ComparePageTest, TheStripsButtonComparesWithTheDriveAndListsACodeChangedThere) {
  // The drive's word 300 shows as 3.00 against the file's 2.50, so F07 must be listed; 250 further
  // down matches the file again.
  hubvox->SetCode(256, "F07", 300);
  BringPageToFront();
  // PostCommand only queues the command, so the comparison runs inside the pump below; that pump's
  // result is not checked, and a timeout shows up in the asserts that follow.
  page->GetOkCancel()->PostCommand();
  shelltest::PumpUntil([&] { return page->ExistingCompareList() && page->ExistingCompareList()->IsShown(); });
  CFncCompareListDlg* list = page->ExistingCompareList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->IsShown());
  const std::vector<std::string> codes = Column(list->GetList(), 0);
  // rfind with position 0 is a starts-with test: the first column starts with the code and a
  // colon, followed by its name.
  auto f07 = std::find_if(codes.begin(), codes.end(), [](const std::string& t) { return t.rfind("F07:", 0) == 0; });
  ASSERT_NE(f07, codes.end());
  // The distance from begin is a valid row because Column keeps the list's order.
  const int row = static_cast<int>(f07 - codes.begin());
  EXPECT_EQ(list->GetList()->GetItemText(row, 1), "2.50");
  EXPECT_EQ(list->GetList()->GetItemText(row, 2), "3.00");
  EXPECT_EQ(list->GetStatusText(), wxString::Format("%d function codes differ.", list->GetRowCount()));
  EXPECT_STREQ(doc->GetPrmDataSet()->Set().comparePath, "Drive");

  // The page prints what the list shows.
  auto block = std::make_unique<stParaPrintBlock>();
  page->FillPrintBlock(*block, true);
  // Strictly more lines than rows: the printed comparison carries lines beyond the listed codes.
  EXPECT_GT(+block->lineCount, list->GetRowCount());

  // A selected row shows its code in the information window, when there is one.
  int shown = 0;
  SetCodeInformationHook([&](int index, CPrmDataSet&) { shown = index; });
  // The selection event is built by hand with both the row and its item data, and ProcessEvent
  // handles it at once, so the hook has run before the check.
  wxListEvent select(wxEVT_LIST_ITEM_SELECTED, list->GetList()->GetId());
  select.SetEventObject(list->GetList());
  select.m_itemIndex = row;
  select.m_item.SetData(list->GetList()->GetItemData(row));
  list->GetList()->GetEventHandler()->ProcessEvent(select);
  EXPECT_EQ(shown, Index(doc, "F07"));

  EXPECT_TRUE(shelltest::SaveWindowPicture(list, testsupport::ArtifactFolder() + "paramedit-compare-list.png"));

  // Run again after the drive changed back: the same sides, the row is gone.
  hubvox->SetCode(256, "F07", 250);
  // Compares the same two sides again, with the drive now matching the file, so F07 must drop out.
  ASSERT_TRUE(list->RunAgain());
  const std::vector<std::string> again = Column(list->GetList(), 0);
  EXPECT_EQ(std::count_if(again.begin(), again.end(), [](const std::string& t) { return t.rfind("F07:", 0) == 0; }),
            0);
}

TEST_F(ComparePageTest, TheFilePaneComparesWithANamedFileAndRefusesWhatItCannotCompare) {
  CFncCompareSrcDlg* source = page->GetSourceDlg();
  // The file does not exist, so Compare refuses and says so instead of comparing.
  source->GetPathEdit()->SetValue(wxString::FromUTF8(files.file("missing.fnc2")));
  EXPECT_FALSE(source->Compare());
  EXPECT_TRUE(messages_->Saw(kTxtCompareNoSuchFile));

  const std::string other = OtherFile(3.5);
  source->GetPathEdit()->SetValue(wxString::FromUTF8(other));
  stParaSet& set = doc->GetPrmDataSet()->Set();
  const int setType = set.setType;
  // Only the document's header in memory is changed; it must be restored before the compare at
  // 473, which expects the types to match.
  set.setType = setType + 1;  // the document is of another set type than the file
  EXPECT_FALSE(source->Compare());
  EXPECT_TRUE(messages_->Saw(kTxtDriveKindDiffers));
  EXPECT_EQ(page->ExistingCompareList(), nullptr);
  set.setType = setType;

  ASSERT_TRUE(source->Compare());
  CFncCompareListDlg* list = page->ExistingCompareList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetRowCount(), 1);
  EXPECT_EQ(list->GetList()->GetItemText(0, 0).BeforeFirst(':'), "F07");
  EXPECT_EQ(list->GetList()->GetItemText(0, 2), "3.50");
  EXPECT_TRUE(list->GetSidesText().Contains("Other.FNC2"));
  EXPECT_STREQ(set.comparePath, other.c_str());

  // Export through the save dialog: the text report by default.
  const std::string report = files.file("diff.cmp");
  // The queued path answers the export's save dialog.
  messages_->QueueFile(report);
  wxCommandEvent exportButton(wxEVT_BUTTON, kIdCompareListExport);
  list->ProcessWindowEvent(exportButton);
  const auto text = platform::ReadWholeFile(report);
  ASSERT_TRUE(text.has_value());
  const std::vector<std::string> lines = platform::SplitLines(*text);
  // Seven lines in all, the single differing code on the last one; line ending \r\n is checked
  // separately.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Comparison of: SampleDrive.FNC2");
  EXPECT_EQ(lines[2], "Compared with: Other.FNC2");
  EXPECT_EQ(lines[6].substr(0, 4), "F07 ");
  EXPECT_NE(text->find("\r\n"), std::string::npos);

  // An export that cannot be written says so.
  EXPECT_FALSE(list->ExportTo(files.file("no/such/folder.cmp")));
  EXPECT_TRUE(messages_->Saw(kTxtCompareExportFailed));

  // Closing keeps the window for the next comparison, and its rows for
  // the printed comparison.
  wxCommandEvent close(wxEVT_BUTTON, wxID_CANCEL);
  list->ProcessWindowEvent(close);
  EXPECT_FALSE(list->IsShown());
  EXPECT_EQ(list->GetRowCount(), 1);
  EXPECT_EQ(page->ExistingCompareList(), list);
}

TEST_F(ComparePageTest, AFileOfAnotherSetTypeStopsBeforeAnythingAndKeepsTheEarlierComparison) {
  CFncCompareSrcDlg* source = page->GetSourceDlg();
  const std::string other = OtherFile(3.5);
  source->GetPathEdit()->SetValue(wxString::FromUTF8(other));
  ASSERT_TRUE(source->Compare());
  CFncCompareListDlg* list = page->ExistingCompareList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetRowCount(), 1);

  // A set of type 0 is saved with the type word "ETC".
  CPrmDataSet etc(kParaSetTypeRavo);
  ASSERT_EQ(etc.ReadFile(SampleFile()), 0);
  // Type 0 makes the written file carry another type word than the document's own set type.
  etc.Set().setType = 0;
  const std::string etcPath = files.file("Etc.FNC2");
  ASSERT_EQ(etc.WriteFile(etcPath), 0);
  ASSERT_EQ(testsupport::ReadFile(etcPath).rfind("INVERTER,ETC,", 0), 0u);
  // Cleared so that the check below sees exactly the one refusal this click causes.
  messages_->Clear();
  source->GetPathEdit()->SetValue(wxString::FromUTF8(etcPath));
  // The pane's run button goes through its own handler rather than a direct call to Compare().
  shelltest::ClickButton(source, kIdCompareSourceRun);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtDriveKindDiffers});
  // The refused file left the earlier result alone: its rows, the path in the set and, below, what
  // an export writes all still name Other.FNC2.
  EXPECT_EQ(list->GetRowCount(), 1);
  EXPECT_STREQ(doc->GetPrmDataSet()->Set().comparePath, other.c_str());
  const std::string report = files.file("kept.cmp");
  ASSERT_TRUE(list->ExportTo(report));
  const std::vector<std::string> lines = platform::SplitLines(*platform::ReadWholeFile(report));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "Compared with: Other.FNC2");
  EXPECT_EQ(lines[6].substr(0, 4), "F07 ");
}

}  // namespace
}  // namespace paramtest
