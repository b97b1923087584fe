// The parameter window's printed listing and comparison as a person prints
// them: File > Print, the print dialog's "Print to File", on every paper
// from A6 to A3, upright and across. Every character the print system
// writes is read back from the file: inside the printable area, every line
// whole and every value present.
#include <gtest/gtest.h>

#include <wx/cmndata.h>
#include <wx/docview.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "paramedit/core/compare.h"
#include "paramedit/core/paramids.h"
#include "paramedit/fnccomparelistdlg.h"
#include "paramedit/fnccomparepage.h"
#include "paramedit/fnccomparesrcdlg.h"
#include "paramedit/uiesheet.h"
#include "paramwindowtest.h"
#include "parvio.h"
#include "printdialog.h"
#include "shell/doctemplate.h"
#include "shell/tavrelapp.h"

#include <wx/notebook.h>
#include <wx/textctrl.h>

namespace paramtest {
namespace {

using namespace paramedit;

constexpr int kStockPrint = 57607;

// A line's characters without its blanks: a wrapped line's rows read back
// as the line.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// The sample file with the named codes' values replaced (value and
// factory setting columns kept apart: only the value).
std::string SampleWith(const std::vector<std::pair<std::string, std::string>>& values) {
  std::string text = testsupport::ReadFile(SampleFile());
  for (const auto& [code, value] : values) {
    size_t at = 0;
    // Every row of the code (a setup code is listed twice).
    while ((at = text.find("\n" + code + ",", at)) != std::string::npos) {
      const size_t end = text.find('\n', at + 1);
      std::vector<std::string> fields;
      size_t from = at + 1;
      for (size_t comma; (comma = text.find(',', from)) < end; from = comma + 1)
        fields.push_back(text.substr(from, comma - from));
      fields.push_back(text.substr(from, end - from));
      fields[3] = " " + value;
      std::string row;
      for (size_t i = 0; i < fields.size(); ++i) row += (i ? "," : "") + fields[i];
      text.replace(at + 1, end - at - 1, row);
      at = end;
    }
  }
  return text;
}

class PrintedListingTest : public ParamWindowTest {
 protected:
  void SetUp() override {
    ParamWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSampleView(doc, view));
  }
  void ShowTab(int slot) {
    wxNotebook* tabs = view->GetSheet()->GetTabControl();
    for (size_t i = 0; i < tabs->GetPageCount(); ++i)
      if (tabs->GetPage(i) == view->GetPageSlot(slot)) tabs->SetSelection(i);
    shelltest::Pump(200);
  }
  // The compare page's file compared as a person does: its path typed,
  // Compare clicked.
  CFncCompareListDlg* CompareWith(const std::string& text, const char* name) {
    const std::string path = files.file(name);
    testsupport::WriteFile(path, text);
    ShowTab(kSlotComparePage);
    CFncComparePage* compare = view->GetComparePage();
    compare->GetSourceDlg()->GetPathEdit()->SetValue(wxString::FromUTF8(path));
    shelltest::ClickButton(compare->GetSourceDlg(), kIdCompareSourceRun);
    shelltest::Pump(100);
    CFncCompareListDlg* list = compare->ExistingCompareList();
    ShowTab(kSlotComparePage);
    return list;
  }
  // File > Print on the paper and orientation of the page setup; the print
  // dialog's file printer writes beside the document.
  std::string Print(wxPaperSize paper, wxPrintOrientation orientation, shelltest::PrintedSheet& sheet) {
    wxPrintData& data = shelltest::App().GetDocManager()->GetPageSetupDialogData().GetPrintData();
    shelltest::ChooseFilePrinter(data);
    data.SetPaperId(paper);
    data.SetOrientation(orientation);
    const std::string path = files.file("SampleDrive.pdf");
    std::remove(path.c_str());  // the dialog asks before it writes over a file
    {
      shelltest::PrintDialogAnswer answer;
      shelltest::PostCommand(view->GetFrame(), kStockPrint);
      EXPECT_TRUE(shelltest::PumpUntil([&] { return answer.Answered(); }, 120000));
      sheet = answer.Sheet();
    }
    EXPECT_TRUE(shelltest::WaitForPrintedFile(path)) << path;
    return path;
  }

  CPrmEditDoc* doc = nullptr;
  CPrmEditView* view = nullptr;
};


// A comparison of one differing code prints that code's row under the
// heading, as the list showed it, with the list open and after a person
// closed it to get back to the page (the list's Close and its window's
// close): before, a closed list took its rows along, and the printed
// comparison named the compared file above no row, as if nothing
// differed.
TEST_F(PrintedListingTest, AComparisonOfOneDifferingCodePrintsItsRow) {
  CFncCompareListDlg* list = CompareWith(SampleWith({{"F03", "1400"}}), "OneCode.FNC2");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetRowCount(), 1);
  const CompareRow row = list->Session().Rows().front();
  EXPECT_EQ(row.name, "F03");
  EXPECT_EQ(row.source, "1500");
  EXPECT_EQ(row.dest, "1400");
  const std::function<void()> closes[] = {
      [] {}, [&] { shelltest::ClickButton(list, wxID_CANCEL); }, [&] { list->Close(); }};
  for (const auto& close : closes) {
    close();
    shelltest::Pump(100);
    shelltest::PrintedSheet sheet;
    const std::string path = Print(wxPAPER_A4, wxPORTRAIT, sheet);
    std::string printed;
    for (const testsupport::PrintedText& t : testsupport::PdfTexts(path)) printed += Squeezed(t.text) + "\n";
    EXPECT_NE(printed.find(Squeezed(row.name + row.title + row.source + row.dest)), std::string::npos) << printed;
    EXPECT_NE(printed.find("Comparedwith:OneCode.FNC2"), std::string::npos) << printed;
    EXPECT_TRUE(
        testsupport::PostScriptPageToPng(path, 1, testsupport::ArtifactFolder() + "paramedit-compare-one.png", 80));
    // Shown again as a comparison shows it.
    ASSERT_TRUE(view->GetComparePage()->GetSourceDlg()->Compare());
    ASSERT_EQ(list->GetRowCount(), 1);
  }
}

// The listing with the table in front and the comparison with the compare
// page in front, each printed on every paper and orientation: every text
// lies in the printable area, and every print line reads back whole, its
// code, name, values and units in order (a line too wide for the paper
// prints smaller or wraps).
TEST_F(PrintedListingTest, EveryPaperAndOrientationPrintsEveryLineWhole) {
  // The listing's lines as the line builder makes them from the set.
  auto block = std::make_unique<stParaPrintBlock>();
  ASSERT_EQ(srvPrd_ParaPrint_Mak(&doc->GetPrmDataSet()->Set(), block.get(), 0, 0, 0, 0, 0), 0);
  std::vector<std::string> listing{block->heading};
  for (int i = 0; i < block->lineCount; ++i)
    if (block->lines[i][0]) listing.push_back(block->lines[i]);
  ASSERT_GT(listing.size(), 50u);
  EXPECT_NE(listing.front().find("Factory Setting"), std::string::npos);

  // The comparison's rows as the list shows them.
  CFncCompareListDlg* list =
      CompareWith(SampleWith({{"F03", "1400"}, {"F04", "1450"}, {"E31", "1300.00"}}), "Other.FNC2");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetRowCount(), 3);
  std::vector<std::string> comparison{"FNo. Function code Name Source Destination"};
  for (const CompareRow& row : list->Session().Rows()) comparison.push_back(row.name + row.title + row.source + row.dest);

  struct Paper {
    const char* name;
    wxPaperSize id;
  } papers[] = {{"A6", wxPAPER_A6}, {"A5", wxPAPER_A5}, {"A4", wxPAPER_A4}, {"A3", wxPAPER_A3}};
  struct Kind {
    const char* name;
    int tab;
    const std::vector<std::string>& lines;
  } kinds[] = {{"listing", kSlotChart, listing}, {"comparison", kSlotComparePage, comparison}};
  for (const Kind& kind : kinds) {
    ShowTab(kind.tab);
    for (const Paper& paper : papers) {
      for (const wxPrintOrientation orientation : {wxPORTRAIT, wxLANDSCAPE}) {
        const std::string name = std::string(kind.name) + "-" + paper.name +
                                 (orientation == wxPORTRAIT ? "-portrait" : "-landscape");
        SCOPED_TRACE(name);
        shelltest::PrintedSheet sheet;
        const std::string path = Print(paper.id, orientation, sheet);
        // The print system turns the margins with the paper, though not
        // always as its dialog says: the smallest of them is taken on every
        // side.
        const double least = std::min({sheet.left, sheet.top, sheet.right, sheet.bottom}) - 0.5;
        const testsupport::InkBox area{least, least, sheet.width - least, sheet.height - least};
        for (const testsupport::InkBox& ink : testsupport::PostScriptInkBoxes(path))
          EXPECT_TRUE(testsupport::Inside(ink, area))
              << ink.left << " " << ink.bottom << " " << ink.right << " " << ink.top;
        const std::vector<testsupport::PrintedText> texts = testsupport::PdfTexts(path);
        ASSERT_FALSE(texts.empty());
        std::string printed;  // every character in the order printed, without blanks
        for (const testsupport::PrintedText& t : texts) {
          EXPECT_TRUE(testsupport::Inside(t, area))
              << "\"" << t.text << "\" " << t.left << " " << t.bottom << " " << t.right << " " << t.top;
          printed += Squeezed(t.text);
        }
        for (const std::string& line : kind.lines) EXPECT_NE(printed.find(Squeezed(line)), std::string::npos) << line;
        EXPECT_TRUE(testsupport::PostScriptPageToPng(
            path, 1, testsupport::ArtifactFolder() + "paramedit-printed-" + name + ".png", 100));
      }
    }
  }
}

}  // namespace
}  // namespace paramtest
