// Every route that replaces the parameter window's set with the drive's
// values, walked by a user's clicks and keys with the drive link at its own
// pace: a read, the three write kinds with the codes read back (from the
// function-code page's write dialog and from the menu), a new set read from
// the drive, and the close that writes and saves. After each the progress
// window has stayed up until the transfer ended, the table shows the
// drive's values and marks at once, the comparison, its exports and the
// printed listing name the document, Save offers itself and the close asks
// for it, and the file saved holds what the table shows. The keys and
// clicks go to the display's pointer and keyboard, so these tests run each
// on a display of their own (see CMakeLists.txt) and skip where that is
// not so.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/listprinter.h"
#include "paramedit/core/drivechecks.h"
#include "paramedit/core/listingprint.h"
#include "paramedit/core/modelchoices.h"
#include "paramedit/core/paramids.h"
#include "paramedit/fnccomparelistdlg.h"
#include "paramedit/fnccomparepage.h"
#include "paramedit/fnccomparesrcdlg.h"
#include "paramedit/prmcharteditpage.h"
#include "paramedit/prmlistingprintout.h"
#include "paramedit/uiesheet.h"
#include "oldlayout.h"
#include "paramwindowtest.h"
#include "parvio.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "stockids.h"
#include "wxresources.h"

namespace paramtest {
namespace {

using namespace paramedit;

enum class Route { kRead, kWriteDialog, kWriteMenu, kNewFromDrive };

struct RouteCase {
  const char* name;
  Route route;
  int writeMode;    // the write kind (write routes)
  int driveF05;     // F05 on the drive afterwards (the user typed 395)
  const char* f09;  // F09 in the table afterwards (the drive holds 5.5)
};

// The drive holds F05 400 and F09 5.5; the document F05 400 (typed 395)
// and F09 0.0, which is its factory setting. A read takes the drive's F09;
// a write's read-back takes the drive's values of the codes it sent only,
// so that F09 stays the document's whether it went (every shown code) or
// not (the changed codes, those that differ from their factory setting).
const std::vector<RouteCase> kRoutes = {
    {"Read from Drive", Route::kRead, 0, 400, "5.5"},
    {"dialog, the changed codes", Route::kWriteDialog, kWriteChanged, 395, "0.0"},
    {"dialog, every shown code", Route::kWriteDialog, kWriteAllShown, 395, "0.0"},
    {"dialog, codes that differ from their factory setting", Route::kWriteDialog, kWriteDifferFromFactory, 395, "0.0"},
    {"menu, the changed codes", Route::kWriteMenu, kWriteChanged, 395, "0.0"},
    {"menu, every shown code", Route::kWriteMenu, kWriteAllShown, 395, "0.0"},
    {"menu, codes that differ from their factory setting", Route::kWriteMenu, kWriteDifferFromFactory, 395, "0.0"},
    {"File > New, from the drive", Route::kNewFromDrive, 0, 400, "5.5"},
};

int ChoiceRadio(int writeMode) {
  switch (writeMode) {
    case kWriteChanged: return kIdWriteChoiceChanged;
    case kWriteAllShown: return kIdWriteChoiceAll;
    default: return kIdWriteChoiceDiffer;
  }
}

int MenuCommand(int writeMode) {
  switch (writeMode) {
    case kWriteChanged: return kCmdWriteChanged;
    case kWriteAllShown: return kCmdWriteAllShown;
    default: return kCmdWriteDifferFromFactory;
  }
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

class DriveRouteTest : public ParamWindowTest {
 protected:
  void SetUp() override {
    if (!std::getenv("TAVREL_OWN_DISPLAY")) GTEST_SKIP() << "needs a display of its own";
    // Without the line's own pace a read-back ends before anyone looks.
    hubvoxOptions.lineTiming = true;
    ParamWindowTest::SetUp();
    ASSERT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
  }
  void TearDown() override {
    if (hubvox) ParamWindowTest::TearDown();
  }

  void SetDrive() {
    hubvox->SetCode(256, "F05", 400);
    hubvox->SetCode(256, "F09", 55);
  }

  // A copy of the sample under a name of its own, opened as a user opens it.
  void OpenRenamed() {
    const std::string path = files.file("Renamed.FNC2");
    testsupport::WriteFile(path, testsupport::ReadFile(SampleFile()));
    doc = dynamic_cast<CPrmEditDoc*>(shelltest::App().OpenDocumentFile(wxString::FromUTF8(path)));
    ASSERT_NE(doc, nullptr);
    ASSERT_NO_FATAL_FAILURE(TakeWindow());
  }
  void TakeWindow() { ASSERT_NO_FATAL_FAILURE(TableOf(doc, view, chart)); }

  static void ClickAt(wxWindow* window, const wxPoint& inWindow) {
    wxGetTopLevelParent(window)->Raise();
    wxUIActionSimulator simulator;
    simulator.MouseMove(window->ClientToScreen(inWindow));
    shelltest::Pump(50);
    simulator.MouseClick();
    shelltest::Pump(200);
  }
  static void ClickMiddle(wxWindow* window) {
    ASSERT_NE(window, nullptr);
    ClickAt(window, wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
  }
  // Clicks a code's value cell (coming from the row above, so that the
  // click makes it current rather than opening an editor) and types.
  void TypeIntoValue(const char* code, const char* text) {
    platform::ui::FlexGrid* grid = chart->GetGrid();
    const int row = Index(doc, code);
    ASSERT_GT(row, 1) << code;
    grid->SetGridCursor(row - 2, kChartValueColumn - 1);
    grid->MakeCellVisible(row - 1, kChartValueColumn - 1);
    shelltest::Pump(50);
    const wxRect cell = grid->CellToRect(row - 1, kChartValueColumn - 1);
    ClickAt(grid->GetGridWindow(),
            grid->CalcScrolledPosition(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2)));
    ASSERT_EQ(grid->GetRow(), row) << code;
    wxUIActionSimulator simulator;
    for (const char* c = text; *c; ++c) {
      simulator.Char(*c);
      shelltest::Pump(100);
    }
    simulator.Char(WXK_RETURN);
    shelltest::Pump(200);
  }

  // Clicks the tab of a page of the window, as a user brings it to the front.
  void ClickTab(int slot) {
    wxNotebook* tabs = view->GetSheet()->GetTabControl();
    const wxPoint at = TabPoint(view, slot);
    ASSERT_GE(at.x, 0) << "the tab is on the screen";
    ClickAt(tabs, at);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return tabs->GetCurrentPage() == view->GetPageSlot(slot); }));
  }

  // The renamed sample opened (its path and bytes) and F05, F07, F09 and
  // F12 typed (395, 9, 1.0, 6.0), with the drive refusing F07 where asked.
  void OpenAndTypeFourCodes(bool refuseF07, std::string& path, std::string& before) {
    if (refuseF07) hubvox->Must("refuse 256 F07");
    ASSERT_NO_FATAL_FAILURE(OpenRenamed());
    path = doc->GetFilename().utf8_string();
    before = testsupport::ReadFile(path);
    for (const auto& [code, text] : {std::pair{"F05", "395"}, {"F07", "9"}, {"F09", "1.0"}, {"F12", "6.0"}})
      ASSERT_NO_FATAL_FAILURE(TypeIntoValue(code, text));
  }

  static bool AnyTransferRunning() {
    for (wxDocument* d : shelltest::App().GetDocManager()->GetDocumentsVector())
      if (auto* prm = dynamic_cast<CPrmEditDoc*>(d); prm && prm->GetPrmDataSet()->IsTransferRunning()) return true;
    return false;
  }

  // The progress window's step: it must stay up until the transfer has
  // ended and say so only then; the user closes it with its button.
  shelltest::ModalScript::Step WatchProgress() {
    return [this](wxDialog* progress) {
      auto* message = dynamic_cast<wxStaticText*>(progress->FindWindow(shell::kCtlProgressMessage));
      ASSERT_NE(message, nullptr);
      const wxString done = platform::ui::LoadText(shell::kTxtProgressDone);
      bool ranWhileShown = false;
      ASSERT_TRUE(shelltest::PumpUntil(
          [&] {
            ranWhileShown = ranWhileShown || AnyTransferRunning();
            return message->GetLabel() == done;
          },
          90000));
      endTextWhileRunning = AnyTransferRunning();
      progressSawTransfer = ranWhileShown;
      ClickMiddle(progress->FindWindow(wxID_CANCEL));  // "Close"
    };
  }

  // The close's question, with both boxes ticked as it proposes: OK.
  static shelltest::ModalScript::Step WriteAndSave() {
    return [](wxDialog* question) {
      EXPECT_TRUE(shelltest::Control<wxCheckBox>(question, kIdWriteToDrive)->GetValue());
      EXPECT_TRUE(shelltest::Control<wxCheckBox>(question, kIdSaveToFile)->GetValue());
      ClickMiddle(question->FindWindow(wxID_OK));
    };
  }

  // A write that fails (a refused code among them) ends its progress
  // window itself; `during`, where given, is what happens while the
  // progress window is up.
  void RunRoute(const RouteCase& c, bool fails = false, bool readBack = true,
                const shelltest::ModalScript::Step& during = {}) {
    shelltest::ModalScript script;
    const shelltest::ModalScript::Step progress = during ? during : fails ? [](wxDialog*) {} : WatchProgress();
    switch (c.route) {
      case Route::kRead:
        ASSERT_TRUE(MenuItemEnabled(view->GetFrame(), platform::ui::ToWxId(kCmdReadDrive)));
        script.Then([](wxDialog* confirm) { ClickMiddle(confirm->FindWindow(wxID_OK)); }).Then(progress);
        shelltest::PostCommand(view->GetFrame(), kCmdReadDrive);
        break;
      case Route::kWriteDialog:
        script
            .Then([&, readBackWanted = readBack](wxDialog* choice) {
              ClickMiddle(choice->FindWindow(ChoiceRadio(c.writeMode)));
              auto* readBack = dynamic_cast<wxCheckBox*>(choice->FindWindow(kIdWriteChoiceReadBack));
              ASSERT_NE(readBack, nullptr);
              ASSERT_FALSE(readBack->GetValue());
              if (readBackWanted) ClickMiddle(readBack);
              EXPECT_EQ(readBack->GetValue(), readBackWanted);
              ClickMiddle(choice->FindWindow(wxID_OK));
            })
            .Then(progress);
        messages_->QueueAnswer(IDOK);  // the write's confirmation
        ClickMiddle(chart->FindWindow(kIdChartWrite));
        break;
      case Route::kWriteMenu:
        // The menu's writes take the read-back box's last choice, which an
        // earlier write through the dialog left ticked.
        view->SetWriteOption(readBack ? 1 : 0);
        ASSERT_TRUE(MenuItemEnabled(view->GetFrame(), platform::ui::ToWxId(MenuCommand(c.writeMode))));
        script.Then(progress);
        messages_->QueueAnswer(IDOK);
        shelltest::PostCommand(view->GetFrame(), MenuCommand(c.writeMode));
        break;
      case Route::kNewFromDrive:
        script.Then([](wxDialog* d) { ClickMiddle(d->FindWindow(wxID_OK)); }).Then(progress);
        shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdNewFncData);
        break;
    }
    ASSERT_TRUE(shelltest::PumpUntil([&] { return script.Done() && !AnyTransferRunning(); }, 120000));
    shelltest::Pump(100);
    EXPECT_EQ(script.Opened(), c.route == Route::kWriteMenu ? 1 : 2);
  }

  // The comparison with a file: its heading, its report's first line and
  // its CSV's column name the document.
  void CheckComparisonNames(const std::string& name) {
    CFncComparePage* compare = view->GetComparePage();
    ASSERT_NE(compare, nullptr);
    compare->GetSourceDlg()->GetPathEdit()->SetValue(wxString::FromUTF8(SampleFile()));
    ASSERT_TRUE(compare->GetSourceDlg()->Compare());
    CFncCompareListDlg* list = compare->ExistingCompareList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSidesText(), "Compared: " + name + " with SampleDrive.FNC2");
    const std::string report = files.file("Report.cmp"), csv = files.file("Report.csv");
    ASSERT_TRUE(list->ExportTo(report));
    ASSERT_TRUE(list->ExportTo(csv));
    EXPECT_EQ(FirstLine(testsupport::ReadFile(report)), "Comparison of: " + name);
    EXPECT_EQ(FirstLine(testsupport::ReadFile(csv)).rfind("Function code,Name,\"" + name + "\",\"SampleDrive.FNC2\"", 0),
              0u)
        << FirstLine(testsupport::ReadFile(csv));
    list->Hide();
  }

  // The printed listing's title and its "File:" line.
  void CheckListingNames(const std::string& name) {
    std::unique_ptr<wxPrintout> created(view->OnCreatePrintout());
    auto* printout = dynamic_cast<CPrmListingPrintout*>(created.get());
    ASSERT_NE(printout, nullptr);
    const std::string ps = files.file("Listing.ps");
    ASSERT_TRUE(PrintToPostScriptFile(*printout, ps));
    EXPECT_EQ(printout->Job().title, name);
    const std::vector<std::string> heading = ListingHeadingTexts(printout->Job());
    EXPECT_NE(std::find(heading.begin(), heading.end(), "File: " + name), heading.end())
        << testing::PrintToString(heading);
    EXPECT_NE(testsupport::ReadFile(ps).find(name), std::string::npos);
  }

  // The close asks to save (nothing is left to write) and saves as Save
  // does: a set with a file of its own to that file, a new one under the
  // name chosen. The file then holds F05 and F09 as the table showed them.
  void CloseSavingTo(const std::string& path, int f05, double f09) {
    shelltest::ModalScript script;
    script.Then([](wxDialog* question) {
      EXPECT_FALSE(shelltest::Control<wxCheckBox>(question, kIdWriteToDrive)->GetValue());
      EXPECT_TRUE(shelltest::Control<wxCheckBox>(question, kIdSaveToFile)->GetValue());
      ClickMiddle(question->FindWindow(wxID_OK));
    });
    const bool asks = doc->OwnSaveTarget().empty();
    EXPECT_EQ(asks, path != doc->GetFilename().utf8_string());
    const size_t asked = messages_->FileRequests().size();
    if (asks) messages_->QueueFile(path);
    view->GetFrame()->Close();
    ASSERT_TRUE(shelltest::PumpUntil([&] { return shelltest::App().GetDocManager()->GetDocumentsVector().empty(); }));
    EXPECT_EQ(script.Opened(), 1);
    EXPECT_EQ(messages_->FileRequests().size(), asked + (asks ? 1 : 0));
    CPrmDataSet saved(4);
    ASSERT_EQ(saved.ReadFile(path), 0);
    EXPECT_DOUBLE_EQ(saved.GetEntry(srvPrd_Func_Get(&saved.Set(), "F05"))->value, f05);
    EXPECT_DOUBLE_EQ(saved.GetEntry(srvPrd_Func_Get(&saved.Set(), "F09"))->value, f09);
  }

  void WalkRoutes(const std::function<bool(const RouteCase&)>& which) {
    for (const RouteCase& c : kRoutes) {
      if (!which(c)) continue;
      SCOPED_TRACE(c.name);
      messages_->Clear();
      SetDrive();
      endTextWhileRunning = true;
      progressSawTransfer = false;
      if (c.route == Route::kNewFromDrive) {
        ASSERT_NO_FATAL_FAILURE(RunRoute(c));
        const auto docs = shelltest::App().GetDocManager()->GetDocumentsVector();
        ASSERT_EQ(docs.size(), 1u);
        doc = dynamic_cast<CPrmEditDoc*>(docs[0]);
        ASSERT_NE(doc, nullptr);
        ASSERT_NO_FATAL_FAILURE(TakeWindow());
      } else {
        ASSERT_NO_FATAL_FAILURE(OpenRenamed());
        ASSERT_NO_FATAL_FAILURE(TypeIntoValue("F05", "395"));
        ASSERT_DOUBLE_EQ(Entry(doc, "F05").value, 395.0);
        ASSERT_TRUE(doc->IsModified());
        ASSERT_NO_FATAL_FAILURE(RunRoute(c));
      }
      EXPECT_TRUE(progressSawTransfer);
      EXPECT_FALSE(endTextWhileRunning) << "the end text came before the transfer ended";
      EXPECT_EQ(hubvox->GetCode(256, "F05"), c.driveF05);
      // Nothing told but a write's own question.
      const std::vector<uint32_t> asked = c.route == Route::kWriteDialog || c.route == Route::kWriteMenu
                                              ? std::vector<uint32_t>{WriteConfirmText(c.writeMode)}
                                              : std::vector<uint32_t>{};
      EXPECT_EQ(messages_->TextIds(), asked);

      // The table at once: the drive's values, no code marked changed.
      const int f05 = Index(doc, "F05"), f09 = Index(doc, "F09");
      EXPECT_EQ(chart->CellText(f05, kChartValueColumn), std::to_string(c.driveF05));
      EXPECT_EQ(chart->CellColor(f05, kChartValueColumn), kColorUnchanged);
      EXPECT_EQ(chart->CellText(f09, kChartValueColumn), c.f09);
      EXPECT_FALSE(doc->GetPrmDataSet()->HasChangedEntries());

      const std::string name =
          c.route == Route::kNewFromDrive ? CPrmEditDoc::TitleStem(doc->GetUserReadableName()).utf8_string()
                                          : "Renamed.FNC2";
      ASSERT_NO_FATAL_FAILURE(CheckComparisonNames(name));
      ASSERT_NO_FATAL_FAILURE(CheckListingNames(name));

      // The values on the drive are not in a file yet: Save offers itself.
      EXPECT_TRUE(doc->IsModified());
      EXPECT_TRUE(MenuItemEnabled(view->GetFrame(), wxID_SAVE));
      const std::string path = c.route == Route::kNewFromDrive ? files.file("FromDrive.FNC2") : doc->GetFilename().utf8_string();
      ASSERT_NO_FATAL_FAILURE(CloseSavingTo(path, c.driveF05, std::atof(c.f09)));
      doc = nullptr;
    }
  }

  CPrmEditDoc* doc = nullptr;
  CPrmEditView* view = nullptr;
  CPrmChartEditPage* chart = nullptr;
  bool endTextWhileRunning = true;
  bool progressSawTransfer = false;
};

TEST_F(DriveRouteTest, AReadAndANewSetFromTheDriveEndWithTheDrivesValuesUnderTheDocumentsName) {
  WalkRoutes([](const RouteCase& c) { return c.route == Route::kRead || c.route == Route::kNewFromDrive; });
}

TEST_F(DriveRouteTest, WritesWithReadBackFromTheWriteDialogEndWithTheDrivesValuesUnderTheDocumentsName) {
  WalkRoutes([](const RouteCase& c) { return c.route == Route::kWriteDialog; });
}

TEST_F(DriveRouteTest, WritesWithReadBackFromTheMenuEndWithTheDrivesValuesUnderTheDocumentsName) {
  WalkRoutes([](const RouteCase& c) { return c.route == Route::kWriteMenu; });
}

// The close with both boxes ticked: the changed code goes to the drive, the
// codes come back, the file is saved with them, and the window goes.
TEST_F(DriveRouteTest, TheCloseWithWriteAndSaveWritesReadsBackSavesAndCloses) {
  SetDrive();
  ASSERT_NO_FATAL_FAILURE(OpenRenamed());
  ASSERT_NO_FATAL_FAILURE(TypeIntoValue("F05", "395"));
  const std::string path = doc->GetFilename().utf8_string();
  endTextWhileRunning = true;
  shelltest::ModalScript script;
  script
      .Then(WriteAndSave())
      .Then(WatchProgress());
  view->GetFrame()->Close();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return shelltest::App().GetDocManager()->GetDocumentsVector().empty(); },
                                   120000))
      << testing::PrintToString(messages_->TextIds());
  EXPECT_EQ(script.Opened(), 2);
  EXPECT_FALSE(endTextWhileRunning);
  EXPECT_EQ(hubvox->GetCode(256, "F05"), 395);
  EXPECT_TRUE(messages_->FileRequests().empty()) << "saved to its own file, as Save saves it";
  CPrmDataSet saved(4);
  ASSERT_EQ(saved.ReadFile(path), 0);
  EXPECT_DOUBLE_EQ(saved.GetEntry(srvPrd_Func_Get(&saved.Set(), "F05"))->value, 395.0);
  EXPECT_DOUBLE_EQ(saved.GetEntry(srvPrd_Func_Get(&saved.Set(), "F09"))->value, 0.0) << "the user's, not sent";
}

// Every write route, with the codes read back and without, from the file a
// user received: F09 typed, written, and then saved (Ctrl+S, or the
// close's own save). The drive holds F09 as typed, and the file on disk is
// the one opened with that one code changed, byte for byte: its comment,
// user list, header (name, saved time, definition) and the codes the write
// did not send (F07 2.50 where the drive holds 1.80, H30 with its limits,
// K70 and K71, which no drive read reads) are the user's. The close that
// writes without saving leaves the file as it was.
TEST_F(DriveRouteTest, EveryWriteRouteSavesTheUsersSetWithTheCodeWrittenWithOrWithoutTheReadBack) {
  const std::string sample = testsupport::ReadFile(SampleFile());
  const std::string was = "\r\nF09,    0,   9,     0.0,", typed = "\r\nF09,    0,   9,     1.0,";
  std::string expected = sample;
  ASSERT_NE(expected.find(was), std::string::npos);
  expected.replace(expected.find(was), was.size(), typed);
  ASSERT_NE(sample.find("0,40,List 1"), std::string::npos);
  std::vector<const RouteCase*> routes;
  for (const RouteCase& c : kRoutes)
    if (c.route == Route::kWriteDialog || c.route == Route::kWriteMenu) routes.push_back(&c);
  routes.push_back(nullptr);  // the close
  for (const RouteCase* c : routes) {
    for (const bool readBack : {true, false}) {
      SCOPED_TRACE(std::string(c ? c->name : "the close, writing") + (readBack ? ", read back" : ", not read back"));
      messages_->Clear();
      hubvox->SetCode(256, "F09", 0);
      ASSERT_EQ(hubvox->GetCode(256, "F07"), 180) << "the drive's differs from the file's";
      ASSERT_NO_FATAL_FAILURE(OpenRenamed());
      const std::string path = doc->GetFilename().utf8_string();
      ASSERT_NO_FATAL_FAILURE(TypeIntoValue("F09", "1.0"));
      if (c) {
        ASSERT_NO_FATAL_FAILURE(RunRoute(*c, false, readBack));
        EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{WriteConfirmText(c->writeMode)}) << "nothing else told";
        EXPECT_EQ(chart->CellText(Index(doc, "F07"), kChartValueColumn), "2.50");
        EXPECT_EQ(chart->CellText(Index(doc, "F09"), kChartValueColumn), "1.0");
        // Ctrl+S, as a person saves.
        view->GetFrame()->Raise();
        chart->GetGrid()->GetGridWindow()->SetFocus();
        shelltest::Pump(100);
        wxUIActionSimulator keys;
        keys.Char('s', wxMOD_CONTROL);
        ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->IsModified(); }, 30000)) << "saved";
        EXPECT_TRUE(testsupport::ReadFile(path) == expected) << testsupport::ReadFile(path);
        Discard(doc);
        ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
      } else {
        shelltest::ModalScript script;
        script.Then([readBack](wxDialog* question) {
          auto* save = shelltest::Control<wxCheckBox>(question, kIdSaveToFile);
          EXPECT_TRUE(shelltest::Control<wxCheckBox>(question, kIdWriteToDrive)->GetValue());
          EXPECT_TRUE(save->GetValue());
          if (!readBack) ClickMiddle(save);
          EXPECT_EQ(save->GetValue(), readBack);
          ClickMiddle(question->FindWindow(wxID_OK));
        });
        script.Then(WatchProgress());
        view->GetFrame()->Close();
        ASSERT_TRUE(shelltest::PumpUntil(
            [&] { return script.Done() && shelltest::App().GetDocManager()->GetDocumentsVector().empty(); }, 120000))
            << testing::PrintToString(messages_->TextIds());
        EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
        EXPECT_TRUE(testsupport::ReadFile(path) == (readBack ? expected : sample)) << testsupport::ReadFile(path);
      }
      shelltest::Pump(200);
      doc = nullptr;
      EXPECT_EQ(hubvox->GetCode(256, "F09"), 10);
      EXPECT_EQ(hubvox->GetCode(256, "F07"), c && c->writeMode != kWriteChanged ? 250 : 180);
      hubvox->SetCode(256, "F07", 180);
    }
  }
}

// The close of a set changed with no code to write (its comment typed):
// the question says nothing will be written, and says what each box will
// do as the user ticks it. With "Write" ticked all the same, nothing is
// written and nothing read back: the file saved is the user's set with its
// new comment, the window closes.
TEST_F(DriveRouteTest, TheCloseWithNothingToWriteReadsNothingBackAndSavesTheUsersSet) {
  const std::string sample = testsupport::ReadFile(SampleFile());
  ASSERT_NO_FATAL_FAILURE(OpenRenamed());
  const std::string path = doc->GetFilename().utf8_string();
  wxNotebook* tabs = view->GetSheet()->GetTabControl();
  for (size_t i = 0; i < tabs->GetPageCount(); ++i)
    if (tabs->GetPage(i) == view->GetPageSlot(kSlotModel)) tabs->SetSelection(i);
  shelltest::Pump(200);
  auto* comment = dynamic_cast<wxTextCtrl*>(view->GetPageSlot(kSlotModel)->FindWindow(kIdInfoComment));
  ASSERT_NE(comment, nullptr);
  ClickMiddle(comment);
  comment->SetInsertionPointEnd();
  wxUIActionSimulator keys;
  keys.Char('x');
  ASSERT_TRUE(shelltest::PumpUntil([&] { return doc->IsModified(); }));
  ASSERT_FALSE(doc->GetPrmDataSet()->HasChangedEntries());
  hubvox->Must("reset");

  shelltest::ModalScript script;
  script
      .Then([](wxDialog* question) {
        auto* write = shelltest::Control<wxCheckBox>(question, kIdWriteToDrive);
        auto* said = dynamic_cast<wxStaticText*>(question->FindWindow(kIdSaveModifiedDriveText));
        ASSERT_NE(said, nullptr);
        EXPECT_FALSE(write->GetValue());
        EXPECT_EQ(said->GetLabel(), platform::ui::LoadText(kTxtWillNotWriteDrive));
        ClickMiddle(write);
        EXPECT_TRUE(write->GetValue());
        EXPECT_EQ(said->GetLabel(), platform::ui::LoadText(kTxtWillWriteDrive));
        ClickMiddle(write);
        EXPECT_EQ(said->GetLabel(), platform::ui::LoadText(kTxtWillNotWriteDrive));
        ClickMiddle(write);
        EXPECT_TRUE(shelltest::Control<wxCheckBox>(question, kIdSaveToFile)->GetValue());
        ClickMiddle(question->FindWindow(wxID_OK));
      })
      .Then(WatchProgress());
  view->GetFrame()->Close();
  ASSERT_TRUE(shelltest::PumpUntil(
      [&] { return script.Done() && shelltest::App().GetDocManager()->GetDocumentsVector().empty(); }, 120000))
      << testing::PrintToString(messages_->TextIds());
  doc = nullptr;
  EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
  EXPECT_LT(hubvox->DataMessages(), 10) << "the drive was read back";
  EXPECT_TRUE(testsupport::ReadFile(path) == sample + "x") << testsupport::ReadFile(path);
}

// A write the drive refuses in part, with the codes read back, on every
// route that writes so (the write dialog's three kinds, the menu's three,
// the close that writes and saves): the message names the code the drive
// did not take, with the value typed and the drive's own, which the
// read-back brought into the table and marked; the code the drive took
// is written, and the close stops with its file untouched.
TEST_F(DriveRouteTest, ARefusedCodeIsNamedWithItsTypedValueAfterTheReadBackOnEveryWriteRoute) {
  std::vector<const RouteCase*> routes;
  for (const RouteCase& c : kRoutes)
    if (c.route == Route::kWriteDialog || c.route == Route::kWriteMenu) routes.push_back(&c);
  routes.push_back(nullptr);  // the close
  for (const RouteCase* c : routes) {
    SCOPED_TRACE(c ? c->name : "the close, writing and saving");
    messages_->Clear();
    SetDrive();
    hubvox->SetCode(256, "F07", 222);
    hubvox->Must("refuse 256 F07");
    ASSERT_NO_FATAL_FAILURE(OpenRenamed());
    const std::string path = doc->GetFilename().utf8_string();
    const std::string before = testsupport::ReadFile(path);
    ASSERT_NO_FATAL_FAILURE(TypeIntoValue("F05", "395"));
    ASSERT_NO_FATAL_FAILURE(TypeIntoValue("F07", "9"));
    ASSERT_DOUBLE_EQ(Entry(doc, "F07").value, 9.0);
    if (c) {
      ASSERT_NO_FATAL_FAILURE(RunRoute(*c, true));
    } else {
      shelltest::ModalScript script;
      script
          .Then(WriteAndSave())
          .Then([](wxDialog*) {});
      view->GetFrame()->Close();
      ASSERT_TRUE(shelltest::PumpUntil([&] { return script.Done() && !AnyTransferRunning(); }, 120000));
      shelltest::Pump(100);
      EXPECT_EQ(shelltest::App().GetDocManager()->GetDocumentsVector().size(), 1u) << "the close stopped";
      EXPECT_TRUE(testsupport::ReadFile(path) == before) << "nothing saved";
    }
    hubvox->Must("refuse 256 F07 off");
    EXPECT_EQ(hubvox->GetCode(256, "F07"), 222);
    EXPECT_EQ(hubvox->GetCode(256, "F05"), 395);

    // One message, naming the code with what was typed and what the drive holds.
    const auto& shown = messages_->Messages();
    ASSERT_FALSE(shown.empty());
    const auto& told = shown.back();
    EXPECT_EQ(told.request.statusCode, kPrdDriveRefused);
    EXPECT_EQ(told.request.textId, kTxtWriteKeptByDrive);
    EXPECT_NE(told.request.text.find(shell::ErrorText(kPrdDriveRefused)), std::string::npos) << told.request.text;
    EXPECT_NE(told.request.text.find("F07 (typed 9.00, the drive holds 2.22)"), std::string::npos)
        << told.request.text;
    EXPECT_EQ(told.request.text.find("F05"), std::string::npos) << "the code the drive took is not named";
    EXPECT_EQ(shown.size(), c ? 2u : 1u) << "the write's question, and the message";

    // The table: the drive's values, the refused code marked as such.
    const int f05 = Index(doc, "F05"), f07 = Index(doc, "F07");
    EXPECT_EQ(chart->CellText(f07, kChartValueColumn), "2.22");
    EXPECT_EQ(chart->CellColor(f07, kChartValueColumn), kColorStatus);
    EXPECT_EQ(chart->CellText(f05, kChartValueColumn), "395");
    EXPECT_EQ(chart->CellColor(f05, kChartValueColumn), kColorUnchanged);
    if (!c) { EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                                     testsupport::ArtifactFolder() + "paramedit-refused-read-back.png"));
    }
    Discard(doc);
    ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
    shelltest::Pump(200);
    doc = nullptr;
  }
}

// A set read from a drive of 7.5 kW whose limit words hold its P03 of 37.00
// A (3.70 to 74.00), rebuilt from a definition file through the
// information page's button: the new definition's limits for that capacity
// (1.60 to 32.00) do not hold it, so P03 is named and takes its factory
// setting, as opening a file with that value gives it. The file Ctrl+S
// saves then opens without a word and saves as the same bytes.
TEST_F(DriveRouteTest, ARebuildNamesAndHoldsTheValuesTheNewDefinitionsLimitsDoNotHold) {
  hubvox->SetCode(256, "u98", 13);
  ASSERT_NO_FATAL_FAILURE(RunRoute(kRoutes.back()));
  const auto docs = shelltest::App().GetDocManager()->GetDocumentsVector();
  ASSERT_EQ(docs.size(), 1u);
  doc = dynamic_cast<CPrmEditDoc*>(docs[0]);
  ASSERT_NE(doc, nullptr);
  ASSERT_NO_FATAL_FAILURE(TakeWindow());
  const int p03 = Index(doc, "P03");
  constexpr int kMaxColumn = 10;
  ASSERT_EQ(chart->CellText(p03, kChartValueColumn), "37.00");
  ASSERT_EQ(chart->CellText(p03, kMaxColumn), "74.00");

  messages_->Clear();
  ASSERT_NO_FATAL_FAILURE(ClickTab(kSlotModel));
  messages_->QueueFile(testsupport::InstalledProgramFolder() + "fnc_vx3t_1100a.csv");
  ClickMiddle(view->GetPageSlot(kSlotModel)->FindWindow(kIdInfoReadCsv));
  ASSERT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtRebuildHeldValues});
  EXPECT_NE(messages_->Messages()[0].request.text.find(": P03."), std::string::npos)
      << messages_->Messages()[0].request.text;
  ASSERT_NO_FATAL_FAILURE(ClickTab(kSlotChart));
  const int rebuiltP03 = Index(doc, "P03");  // the new definition lacks codes before it
  EXPECT_EQ(chart->CellText(rebuiltP03, kChartValueColumn), "16.00");
  EXPECT_EQ(chart->CellText(rebuiltP03, kMaxColumn), "32.00");
  EXPECT_EQ(hubvox->GetCode(256, "P03"), 3700) << "a rebuild writes nothing";

  // Ctrl+S asks for a name (the set has no file yet) and saves.
  const std::string path = files.file("Rebuilt.FNC2"), again = files.file("Again.FNC2");
  messages_->QueueFile(path);
  ClickMiddle(chart->GetGrid()->GetGridWindow());
  wxUIActionSimulator keys;
  keys.Char('s', wxMOD_CONTROL);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->IsModified(); }));
  const std::string saved = testsupport::ReadFile(path);
  EXPECT_NE(saved.find("\nP03,    3,   3,   16.00,   16.00,   32.00,    1.60,    0.01,"), std::string::npos) << saved;
  Discard(doc);
  ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
  shelltest::Pump(200);

  messages_->Clear();
  doc = dynamic_cast<CPrmEditDoc*>(shelltest::App().OpenDocumentFile(wxString::FromUTF8(path)));
  ASSERT_NE(doc, nullptr);
  ASSERT_NO_FATAL_FAILURE(TakeWindow());
  EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
  messages_->QueueFile(again);
  shelltest::PostCommand(view->GetFrame(), wxID_SAVEAS);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !testsupport::ReadFile(again).empty(); }));
  EXPECT_TRUE(testsupport::ReadFile(again) == saved) << testsupport::ReadFile(again);
}

// Initialization Mode... (the menu's command and the page's button) with
// "Initialize all function codes", which the drive takes, and the read of
// the drive that follows broken off by a link that stalls: the message
// says that the drive was initialized and that the table, which still
// shows the file's values, does not show it, with why the read failed.
// The drive holds its factory settings. One the drive refuses names H03
// with the value sent and says that the drive was not initialized.
TEST_F(DriveRouteTest, AnInitializationWhoseReadFailsSaysTheDriveWasInitialized) {
  testsupport::WriteSerialSettings(registry_.settingsFolder(), "n, COM1,9600,0,100ms,0,0,0,0,1,0");
  struct Case {
    const char* name;
    std::function<void()> give;
    bool refused = false;  // the drive refuses H03: nothing is initialized
  };
  const auto byMenu = [&] {
    shelltest::ClickMenuItem(dynamic_cast<wxFrame*>(view->GetFrame()), platform::ui::ToWxId(kCmdInitModeWrite));
  };
  const auto byButton = [&] { ClickMiddle(chart->FindWindow(kIdChartInitMode)); };
  const Case cases[] = {
      {"Parameters > Initialization Mode..., by mouse", byMenu},
      {"the page's Initialization Mode... button", byButton},
      {"Parameters > Initialization Mode..., refused", byMenu, true},
      {"the page's Initialization Mode... button, refused", byButton, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_->Clear();
    hubvox->Must("reset");
    hubvox->Must("initbusy 256 0");
    hubvox->SetCode(256, "F07", 333);
    if (c.refused) hubvox->Must("refuse 256 H03");
    ASSERT_NO_FATAL_FAILURE(OpenRenamed());
    const std::string path = doc->GetFilename().utf8_string();
    const std::string before = testsupport::ReadFile(path);
    shelltest::ModalScript script;
    script.Then([](wxDialog* modes) { ClickMiddle(modes->FindWindow(wxID_OK)); });
    if (!c.refused)
      script.Then([&](wxDialog*) {
          // The read of the whole set has begun: the link stalls.
          const int start = hubvox->DataMessages();
          ASSERT_TRUE(shelltest::PumpUntil([&] { return hubvox->DataMessages() > start + 5; }, 60000));
          testsupport::FrozenHubvox frozen(*hubvox);
          EXPECT_TRUE(shelltest::PumpUntil([&] { return !AnyTransferRunning(); }, 60000));
        });
    messages_->QueueAnswer(IDOK);  // the initialization's question
    c.give();
    ASSERT_TRUE(shelltest::PumpUntil([&] { return script.Done() && !AnyTransferRunning(); }, 120000));
    shelltest::Pump(300);

    ASSERT_FALSE(messages_->Messages().empty());
    const auto& told = messages_->Messages().back().request;
    EXPECT_NE(told.statusCode, 0);
    EXPECT_NE(told.text.find(shell::ErrorText(told.statusCode)), std::string::npos) << told.text;
    EXPECT_EQ(hubvox->GetCode(256, "H03"), 0);
    if (c.refused) {
      hubvox->Must("refuse 256 H03 off");
      EXPECT_EQ(messages_->TextIds(), (std::vector<uint32_t>{kTxtInitModeConfirm, kTxtInitRefused}));
      EXPECT_NE(told.text.find("The drive refused H03 = 1: the drive was not initialized"), std::string::npos)
          << told.text;
      EXPECT_EQ(hubvox->GetCode(256, "F07"), 333) << "the drive keeps its values";
    } else {
      EXPECT_EQ(messages_->TextIds(), (std::vector<uint32_t>{kTxtInitModeConfirm, kTxtInitReadBackFailed}));
      EXPECT_EQ(told.text.rfind("The drive was initialized (H03), but reading it back did not come through", 0), 0u)
          << told.text;
      EXPECT_EQ(hubvox->GetCode(256, "F07"), 180) << "the drive is at its factory settings";
    }
    EXPECT_EQ(chart->CellText(Index(doc, "F07"), kChartValueColumn), "2.50") << "the table shows the file";
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(testsupport::ReadFile(path) == before);
    Discard(doc);
    ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
    shelltest::Pump(200);
    doc = nullptr;
  }
}

// An old ".FNC" file that holds a code its definition lacks (F99, 1, after
// F08), written to the drive from the menu, every shown code and the codes
// that differ from their factory setting: the code goes to its own address
// (group 0, code 99) and the drive's F00 (Data protection) keeps its 0.
TEST_F(DriveRouteTest, AnOldFilesExtraCodeIsNeverWrittenIntoAnotherCode) {
  std::string text = testsupport::OldLayoutOf(testsupport::ReadFile(SampleFile()));
  const size_t f08 = text.find("\nF08,");
  ASSERT_NE(f08, std::string::npos);
  text.insert(text.find('\n', f08 + 1) + 1, "F99, 1, 5, 10, 0, 0, 0, 0, 1, 0, 0, -, 0\r\n");
  for (const int mode : {kWriteAllShown, kWriteDifferFromFactory}) {
    SCOPED_TRACE(mode);
    messages_->Clear();
    hubvox->Must("reset");
    hubvox->SetCode(256, "F00", 0);
    const std::string path = files.file("Extra" + std::to_string(mode) + ".FNC");
    testsupport::WriteFile(path, text);
    doc = dynamic_cast<CPrmEditDoc*>(shelltest::App().OpenDocumentFile(wxString::FromUTF8(path)));
    ASSERT_NE(doc, nullptr);
    ASSERT_NO_FATAL_FAILURE(TakeWindow());
    EXPECT_EQ(chart->CellText(Index(doc, "F99"), kChartValueColumn), "1") << "shown in decimal";
    const size_t history = hubvox->History("station=256").size();
    view->SetWriteOption(0);
    ASSERT_TRUE(MenuItemEnabled(view->GetFrame(), platform::ui::ToWxId(MenuCommand(mode))));
    shelltest::ModalScript script;
    script.Then([](wxDialog*) {});  // the progress window ends itself
    messages_->QueueAnswer(IDOK);
    shelltest::PostCommand(view->GetFrame(), MenuCommand(mode));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return script.Done() && !AnyTransferRunning(); }, 120000));
    shelltest::Pump(300);
    EXPECT_GT(hubvox->History("station=256").size(), history) << "the write went to the drive";
    EXPECT_EQ(hubvox->GetCode(256, "F00"), 0) << "F00 is not F99";
    Discard(doc);
    ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
    shelltest::Pump(200);
    doc = nullptr;
  }
}

// A write request the message manager received: the group and code of its
// first code, and how many codes it carries.
struct WriteRequest {
  int group, code, count;
};
std::vector<WriteRequest> WriteRequests(const testsupport::HubvoxProcess& hubvox) {
  std::vector<WriteRequest> writes;
  for (const std::vector<uint8_t>& frame : hubvox.History("station=256")) {
    if (frame.size() < 4 + 20) continue;
    const uint8_t* p = frame.data() + 3;
    if (p[10] == 99 && p[11] == 17) writes.push_back({p[19], p[18], p[17]});
  }
  return writes;
}

// The write requests of one code that the message manager received.
int WritesReceived(const testsupport::HubvoxProcess& hubvox, int group, int code) {
  int count = 0;
  for (const WriteRequest& w : WriteRequests(hubvox)) count += w.group == group && w.code == code ? 1 : 0;
  return count;
}

// A write that does not end as it began, on the menu's route and in the
// close: stopped with the progress window's Cancel, or its link killed,
// after the drive had refused F07 (F05, F07, F09, F12 typed), or whose
// read-back fails after the codes went, F07 refused or not. The message
// says how the write ended and names the refused code, after a failed
// read-back with the value typed, which the table shows and the drive
// did not take (its own is not known), and where the drive took none of
// the codes sent, that none was written; the close says that its file was
// not saved, which it was not, and the window stays.
TEST_F(DriveRouteTest, AWriteThatBreaksOffOrWhoseReadBackFailsSaysSoAndNamesTheRefusedCodes) {
  enum class End { kStopped, kKilled, kReadBackFails };
  struct Case {
    const char* name;
    bool close;
    End end;
    uint32_t textId;
    const char* says;
    const char* refused;  // how the message names F07, refused (null: the drive takes it)
    bool onlyF07 = false;  // F07 alone typed: the drive refuses every code sent
  };
  const char* refusedUnread = "F07 (typed 9.00, the drive's own value not read)";
  const Case cases[] = {
      {"the close, its read-back fails", true, End::kReadBackFails, kTxtWriteReadBackFailed, "were written", nullptr},
      {"the close, F07 refused, its read-back fails", true, End::kReadBackFails, kTxtWriteReadBackFailedRefused,
       "were written to the drive except those it refused", refusedUnread},
      {"the menu, F07 refused, its read-back fails", false, End::kReadBackFails, kTxtWriteReadBackFailedRefused,
       "were written to the drive except those it refused", refusedUnread},
      {"the menu, F07 alone typed and refused, its read-back fails", false, End::kReadBackFails,
       kTxtWriteNothingWrittenUnread, "No function code was written to the drive", refusedUnread, true},
      {"the menu, stopped", false, End::kStopped, kTxtWriteStopped, "was stopped before it ended", "F07."},
      {"the close, stopped", true, End::kStopped, kTxtWriteStopped, "was stopped before it ended", "F07."},
      // Last: no manager after it.
      {"the menu, killed", false, End::kKilled, kTxtWritePartWay, "ended part-way", "F07."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    messages_->Clear();
    hubvox->Must("reset");
    const bool refusing = k.refused != nullptr;
    const int driveF05 = hubvox->GetCode(256, "F05"), driveF07 = hubvox->GetCode(256, "F07");
    std::string path, before;
    if (k.onlyF07) {
      hubvox->Must("refuse 256 F07");
      ASSERT_NO_FATAL_FAILURE(OpenRenamed());
      path = doc->GetFilename().utf8_string();
      before = testsupport::ReadFile(path);
      ASSERT_NO_FATAL_FAILURE(TypeIntoValue("F07", "9"));
    } else {
      ASSERT_NO_FATAL_FAILURE(OpenAndTypeFourCodes(refusing, path, before));
    }
    // Each answer takes its time, so that the write is still on its way
    // when the user or the fault comes.
    hubvox->Fault("station=256", "delay=300");
    const shelltest::ModalScript::Step whileRunning = [&](wxDialog* progress) {
      if (k.end == End::kReadBackFails) {
        // The read-back has begun (its first request selects the drive's
        // list of codes): its next answers fail.
        ASSERT_TRUE(shelltest::PumpUntil([&] { return WritesReceived(*hubvox, 247, 0) > 0; }, 60000));
        hubvox->Fault("station=256", "status=0x2000");
        // The failed transfer ends its progress window itself.
        ASSERT_TRUE(shelltest::PumpUntil([&] { return !AnyTransferRunning(); }, 60000));
        return;
      }
      // F09 is on its way: F07 was refused before it.
      ASSERT_TRUE(shelltest::PumpUntil([&] { return WritesReceived(*hubvox, 0, 9) > 0; }, 60000));
      if (k.end == End::kKilled) {
        hubvox->Kill();
      } else {
        ClickMiddle(progress->FindWindow(wxID_CANCEL));
      }
      ASSERT_TRUE(shelltest::PumpUntil([&] { return !AnyTransferRunning(); }, 60000));
    };
    shelltest::ModalScript script;
    if (k.close) {
      script.Then(WriteAndSave()).Then(whileRunning);
      view->GetFrame()->Close();
    } else {
      view->SetWriteOption(1);
      script.Then(whileRunning);
      messages_->QueueAnswer(IDOK);
      shelltest::PostCommand(view->GetFrame(), kCmdWriteChanged);
    }
    ASSERT_TRUE(shelltest::PumpUntil([&] { return script.Done() && !AnyTransferRunning(); }, 120000));
    shelltest::Pump(300);
    if (k.end != End::kKilled) hubvox->ClearFaults();
    if (refusing && k.end != End::kKilled) hubvox->Must("refuse 256 F07 off");

    ASSERT_FALSE(messages_->Messages().empty());
    const auto& told = messages_->Messages().back();
    EXPECT_EQ(told.request.textId, k.textId) << told.request.text;
    EXPECT_NE(told.request.text.find(k.says), std::string::npos) << told.request.text;
    if (refusing) {
      EXPECT_NE(told.request.text.find(k.refused), std::string::npos) << told.request.text;
    }
    EXPECT_EQ(told.request.text.find("F05"), std::string::npos) << "F05 went to the drive";
    EXPECT_EQ(told.request.text.find(LangText(kTxtCloseNotSaved)) != std::string::npos, k.close) << told.request.text;
    ASSERT_EQ(shelltest::App().GetDocManager()->GetDocumentsVector().size(), 1u) << "the window stays";
    EXPECT_TRUE(testsupport::ReadFile(path) == before) << "nothing saved";
    if (refusing) {
      EXPECT_EQ(chart->CellText(Index(doc, "F07"), kChartValueColumn), "9.00");
      EXPECT_EQ(chart->CellColor(Index(doc, "F07"), kChartValueColumn), kColorStatus);
    }
    if (k.end != End::kKilled) {
      EXPECT_EQ(hubvox->GetCode(256, "F05"), k.onlyF07 ? driveF05 : 395);
      EXPECT_EQ(hubvox->GetCode(256, "F07"), refusing ? driveF07 : 900);
    }
    Discard(doc);
    ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
    shelltest::Pump(200);
    doc = nullptr;
  }
}

// A write whose link breaks off part-way (the message manager killed while
// the drive's answer to a write request is on its way), on every
// route that writes: the write dialog's three kinds with the codes read
// back, the menu's three, and the close that writes and saves; F07 is
// refused on some. The message says that the write ended part-way, how
// many of the codes to be written reached the drive and the last of them,
// as the manager received and answered them, and names the refused code;
// the close's says its file was not saved. The changed codes that reached
// the drive have lost their marks, the others keep them.
TEST_F(DriveRouteTest, AWriteTheLinkBreaksOffSaysHowFarItCameOnEveryRoute) {
  struct Case {
    const char* name;
    const RouteCase* route;  // null: the close
    bool refusing;
  };
  std::vector<Case> cases;
  for (const RouteCase& c : kRoutes)
    if (c.route == Route::kWriteDialog || c.route == Route::kWriteMenu)
      cases.push_back({c.name, &c, c.writeMode != kWriteAllShown && c.route == Route::kWriteDialog});
  cases.push_back({"the close, writing and saving", nullptr, true});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    if (!hubvox) {
      hubvox = std::make_unique<testsupport::HubvoxProcess>(hubvoxOptions);
      ASSERT_TRUE(hubvox->started());
    }
    messages_->Clear();
    std::string path, before;
    ASSERT_NO_FATAL_FAILURE(OpenAndTypeFourCodes(k.refusing, path, before));
    // Each answer takes its time, so that the third request (the fourth
    // where F07, refused, goes again alone) is still waiting for its answer
    // when the manager goes.
    hubvox->Fault("station=256", "delay=300");
    std::vector<WriteRequest> received;
    const size_t killedAt = k.refusing ? 4 : 3;
    const shelltest::ModalScript::Step killMidWay = [&](wxDialog*) {
      ASSERT_TRUE(shelltest::PumpUntil([&] { return (received = WriteRequests(*hubvox)).size() >= killedAt; }, 90000));
      hubvox->Kill();
      ASSERT_TRUE(shelltest::PumpUntil([&] { return !AnyTransferRunning(); }, 60000));
    };
    if (k.route) {
      ASSERT_NO_FATAL_FAILURE(RunRoute(*k.route, true, true, killMidWay));
    } else {
      shelltest::ModalScript script;
      script.Then(WriteAndSave()).Then(killMidWay);
      view->GetFrame()->Close();
      ASSERT_TRUE(shelltest::PumpUntil([&] { return script.Done() && !AnyTransferRunning(); }, 120000));
    }
    shelltest::Pump(300);
    hubvox.reset();

    // What reached the drive, as the manager answered it: the codes of the
    // requests before the one it was killed over, but a refused code that
    // was on its way again, alone, then.
    ASSERT_GE(received.size(), killedAt);
    auto carries = [](const WriteRequest& w, const stParaEntry& e) {
      return (e.groupNo & 0xFF) == w.group && e.codeNo >= w.code && e.codeNo < w.code + w.count;
    };
    int reached = 0;
    std::string lastName;
    for (int i = 1; i <= doc->GetPrmDataSet()->Set().entryCount; ++i) {
      const stParaEntry& e = *doc->GetEntry(i);
      const bool answered = std::any_of(received.begin(), received.end() - 1, [&](const auto& w) { return carries(w, e); });
      if (!answered || carries(received.back(), e)) continue;
      ++reached;
      lastName = e.name;
    }
    ASSERT_FALSE(lastName.empty());
    const auto told = std::find_if(messages_->Messages().rbegin(), messages_->Messages().rend(),
                                   [](const auto& m) { return m.request.statusCode != 0; });
    ASSERT_NE(told, messages_->Messages().rend()) << testing::PrintToString(messages_->TextIds());
    const std::string& text = told->request.text;
    EXPECT_EQ(told->request.textId, kTxtWritePartWay) << text;
    const std::string said = "ended part-way: " + std::to_string(reached) + " of the ";
    ASSERT_NE(text.find(said), std::string::npos) << text;
    const int toSend = std::atoi(text.c_str() + text.find(said) + said.size());
    EXPECT_GT(toSend, reached);
    if (!k.route || k.route->writeMode == kWriteChanged) { EXPECT_EQ(toSend, 4) << "the codes typed"; }
    EXPECT_NE(text.find(" codes to be written reached the drive, up to and including " + lastName + "."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("did not take these codes: F07.") != std::string::npos, k.refusing) << text;
    EXPECT_EQ(text.find(LangText(kTxtCloseNotSaved)) != std::string::npos, !k.route) << text;
    ASSERT_EQ(shelltest::App().GetDocManager()->GetDocumentsVector().size(), 1u) << "the window stays";
    EXPECT_TRUE(testsupport::ReadFile(path) == before) << "nothing saved";
    if (!k.route || k.route->writeMode == kWriteChanged) {
      // The changed codes are sent one at a time, in set order.
      EXPECT_EQ(chart->CellColor(Index(doc, "F05"), kChartValueColumn), kColorUnchanged);
      EXPECT_NE(chart->CellColor(Index(doc, "F12"), kChartValueColumn), kColorUnchanged);
    }
    Discard(doc);
    ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
    shelltest::Pump(200);
    doc = nullptr;
  }
  hubvox = std::make_unique<testsupport::HubvoxProcess>(hubvoxOptions);
}

// A write in the close that the drive's link breaks off (the message
// manager killed or stopped in the middle): told, and the window stays with
// its changed code and its mark, its file untouched, and the next close
// offers both again.
TEST_F(DriveRouteTest, AWriteInTheCloseThatBreaksOffIsToldAndTheWindowStaysAsItWas) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "stopped");
    messages_->Clear();
    SetDrive();
    testsupport::WriteSerialSettings(registry_.settingsFolder(), "n, COM1,9600,0,3.0s,0,0,0,0,1,0");
    ASSERT_NO_FATAL_FAILURE(OpenRenamed());
    ASSERT_NO_FATAL_FAILURE(TypeIntoValue("F05", "395"));
    const std::string path = doc->GetFilename().utf8_string();
    const std::string before = testsupport::ReadFile(path);
    std::unique_ptr<testsupport::FrozenHubvox> frozen;
    shelltest::ModalScript script;
    script
        .Then([&](wxDialog* question) {
          // Every answer of the drive takes its time (well within the
          // link's time-out), so that the link breaks while the changed
          // code is still on its way, however slowly this side runs.
          hubvox->Fault("station=256", "delay=1500");
          ClickMiddle(question->FindWindow(wxID_OK));
        })
        .Then([&](wxDialog*) {
          // The transfer has begun: its worker runs behind this window.
          if (killed) hubvox->Kill();
          else frozen = std::make_unique<testsupport::FrozenHubvox>(*hubvox);
          EXPECT_TRUE(shelltest::PumpUntil([&] { return !AnyTransferRunning(); }, 90000));
        });
    messages_->QueueFile(path);
    EXPECT_FALSE(shelltest::App().GetDocManager()->CloseDocument(doc));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return script.Done() && !AnyTransferRunning(); }, 120000));
    frozen.reset();
    if (!killed) hubvox->ClearFaults();
    bool told = false;
    for (const auto& shown : messages_->Messages()) told = told || shown.request.statusCode != 0;
    EXPECT_TRUE(told);
    EXPECT_TRUE(messages_->FileRequests().empty()) << "nothing saved";
    EXPECT_EQ(testsupport::ReadFile(path), before);
    ASSERT_EQ(shelltest::App().GetDocManager()->GetDocumentsVector().size(), 1u);
    EXPECT_DOUBLE_EQ(Entry(doc, "F05").value, 395.0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(chart->CellColor(Index(doc, "F05"), kChartValueColumn), kColorUnchanged);
    shelltest::ModalScript again;
    again.Then([](wxDialog* question) {
      EXPECT_TRUE(shelltest::Control<wxCheckBox>(question, kIdWriteToDrive)->GetValue());
      EXPECT_TRUE(shelltest::Control<wxCheckBox>(question, kIdSaveToFile)->GetValue());
      ClickMiddle(question->FindWindow(wxID_CANCEL));
    });
    EXPECT_FALSE(shelltest::App().GetDocManager()->CloseDocument(doc));
    Discard(doc);
    ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc));
    shelltest::Pump(200);
    if (killed) break;
  }
}

}  // namespace
}  // namespace paramtest
