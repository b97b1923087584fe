// Where the save dialogs of the editing window start: beside the file that
// is open, and for a set with no file in the folder last used for
// parameter files, never in the folder the program was started from.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/cmndata.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "paramedit/core/paramids.h"
#include "paramedit/fnccomparelistdlg.h"
#include "paramedit/fnccomparepage.h"
#include "paramedit/fnccomparesrcdlg.h"
#include "paramwindowtest.h"
#include "paths.h"
#include "printdialog.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"

namespace paramtest {
namespace {

using shelltest::App;
using shelltest::ModalScript;

constexpr int kStockSave = 57603;
constexpr int kStockSaveAs = 57604;
constexpr int kStockPrint = 57607;

class SaveFolderTest : public ParamWindowTest {
 protected:
  void SetUp() override {
    ParamWindowTest::SetUp();
    folder = platform::JoinPath(files.path(), "lift 3") + "/";
    ASSERT_TRUE(platform::MakeFolders(folder));
    ASSERT_NE(folder, wxGetCwd().utf8_string() + "/") << "the program's working folder must not pass for it";
    const std::string path = folder + "Renamed.FNC2";
    testsupport::WriteFile(path, testsupport::ReadFile(SampleFile()));
    doc = dynamic_cast<CPrmEditDoc*>(App().OpenDocumentFile(wxString::FromUTF8(path)));
    ASSERT_NE(doc, nullptr);
    view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return view->IsPlaced(); }));
  }
  // The folder the last file dialog started in ("" when none opened).
  std::string LastDialogFolder() {
    return messages_->FileRequests().empty() ? std::string() : messages_->FileRequests().back().folder;
  }

  std::string folder;
  CPrmEditDoc* doc = nullptr;
  CPrmEditView* view = nullptr;
};

// Each route is left with Cancel in its file dialog: only where the dialog
// starts is looked at. Print to File is answered with Print; its file is
// looked for where the dialog put it.
TEST_F(SaveFolderTest, EverySaveDialogStartsInTheFolderOfTheOpenFile) {
  struct Route {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Route> routes = {
      {"File > Save As",
       [&] {
         shelltest::PostCommand(view->GetFrame(), kStockSaveAs);
         shelltest::Pump(100);
       }},
      {"the comparison's Export",
       [&] {
         CFncComparePage* compare = view->GetComparePage();
         compare->GetSourceDlg()->GetPathEdit()->SetValue(wxString::FromUTF8(SampleFile()));
         ASSERT_TRUE(compare->GetSourceDlg()->Compare());
         CFncCompareListDlg* list = compare->ExistingCompareList();
         ASSERT_NE(list, nullptr);
         shelltest::ClickButton(list, paramedit::kIdCompareListExport);
         list->Hide();
       }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.what);
    messages_->Clear();
    route.run();
    ASSERT_EQ(messages_->FileRequests().size(), 1u);
    EXPECT_TRUE(messages_->FileRequests()[0].save);
    EXPECT_EQ(LastDialogFolder(), folder);
  }

  // File > Print, the print system's "Print to File": its file is named
  // after the document, beside it.
  shelltest::ChooseFilePrinter(App().GetDocManager()->GetPageSetupDialogData().GetPrintData());
  const std::string printed = folder + "Renamed.pdf";
  {
    shelltest::PrintDialogAnswer answer;
    shelltest::PostCommand(view->GetFrame(), kStockPrint);
    EXPECT_TRUE(shelltest::PumpUntil([&] { return testsupport::ReadFile(printed).find("%%EOF") != std::string::npos; },
                                     60000))
        << printed;
  }

  // A new set read from the drive has no file: File > Save, and the save
  // of its close, start where the last parameter file was.
  ASSERT_EQ(shelltest::MainFrame()->NewFncFromDrive(1, ".FNC2"), 0);
  CPrmEditDoc* fresh = nullptr;
  for (wxDocument* d : App().GetDocManager()->GetDocumentsVector())
    if (d != doc) fresh = dynamic_cast<CPrmEditDoc*>(d);
  ASSERT_NE(fresh, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return ViewOf(fresh) && ViewOf(fresh)->IsPlaced(); }));
  messages_->Clear();
  shelltest::PostCommand(ViewOf(fresh)->GetFrame(), kStockSave);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !messages_->FileRequests().empty(); }));
  EXPECT_EQ(LastDialogFolder(), folder);
  messages_->Clear();
  ModalScript script;
  script.Then([](wxDialog* question) {
    shelltest::Control<wxCheckBox>(question, paramedit::kIdWriteToDrive)->SetValue(false);
    shelltest::Control<wxCheckBox>(question, paramedit::kIdSaveToFile)->SetValue(true);
    shelltest::ClickButton(question, wxID_OK);
  });
  EXPECT_FALSE(App().GetDocManager()->CloseDocument(fresh, false)) << "a cancelled save keeps the window";
  shelltest::Pump(100);
  ASSERT_EQ(messages_->FileRequests().size(), 1u);
  EXPECT_EQ(LastDialogFolder(), folder);
}

}  // namespace
}  // namespace paramtest
