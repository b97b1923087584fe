// The parameter window driven by keys pressed through the display: values
// typed straight into a clicked cell, every key in a number cell, a list
// code's cell and a cell that refuses editing, a list code chosen with F2,
// Down and Return, Ctrl+Z and Ctrl+S through the menu bar's accelerators,
// and a user's walk from typing to saving, reopening and comparing. Keys
// go to the window that has the display's
// keyboard, which a parallel run's other test programs would take now and
// then; so these tests run each on a display of their own (see
// CMakeLists.txt) and skip where that is not so.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <cstdlib>
#include <string>
#include <vector>

#include "paramedit/core/autotuning.h"
#include "paramedit/core/chartmodel.h"
#include "paramedit/core/drivechecks.h"
#include "paramedit/core/modelchoices.h"
#include "paramedit/core/paramids.h"
#include "paramedit/fnccomparelistdlg.h"
#include "paramedit/fnccomparepage.h"
#include "paramedit/fnccomparesrcdlg.h"
#include "paramedit/prmcharteditpage.h"
#include "paramedit/prmvaluedlg.h"
#include "paramedit/uieautotuning.h"
#include "paramedit/uiesheet.h"
#include "controls/core/controlsids.h"
#include "controls/okcancelpage.h"
#include "shell/core/shellids.h"
#include "paramwindowtest.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "stockids.h"
#include "wxresources.h"
#include "parvio.h"

namespace paramtest {
namespace {

using namespace paramedit;

class ParamKeyboardTest : public ParamWindowTest {
 protected:
  void SetUp() override {
    if (!std::getenv("TAVREL_OWN_DISPLAY")) GTEST_SKIP() << "needs a display of its own";
    ParamWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSampleView(doc, view));
    chart = view->GetChartPage();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !chart->ShownRows().empty(); }));
  }
  void TearDown() override {
    if (hubvox) ParamWindowTest::TearDown();
  }
  // Gives the table the keyboard and presses the keys (a key code and its
  // modifiers each), with a user's pause after each.
  void PressKeys(const std::vector<std::pair<int, int>>& keys) {
    wxWindow* grid = chart->GetGrid();
    wxGetTopLevelParent(grid)->Raise();
    wxUIActionSimulator simulator;
    if (!grid->GetScreenRect().Contains(wxGetMousePosition()))
      simulator.MouseMove(grid->GetScreenRect().GetPosition() + wxPoint(4, 4));
    if (!EditOpen()) grid->SetFocus();  // an open editor keeps the keyboard
    shelltest::Pump(100);
    for (const auto& [code, modifiers] : keys) {
      simulator.Char(code, modifiers);
      shelltest::Pump(150);
    }
  }
  void TypeText(const char* text) {
    std::vector<std::pair<int, int>> keys;
    for (const char* c = text; *c; ++c) keys.emplace_back(*c, wxMOD_NONE);
    PressKeys(keys);
  }
  void MakeCurrent(const char* code) {
    const int row = Index(doc, code);
    chart->GetGrid()->SetRow(row);
    chart->GetGrid()->SetCol(kChartValueColumn);
    chart->GetGrid()->MakeCellVisible(row - 1, kChartValueColumn - 1);
    shelltest::Pump(50);
  }
  // Clicks a code's cell with the mouse, coming from the cell above it (a
  // click on the cell that is current already would open its editor).
  void ClickCell(const char* code, int col = kChartValueColumn) {
    platform::ui::FlexGrid* grid = chart->GetGrid();
    const int row = Index(doc, code);
    ASSERT_GT(row, 0) << code;
    if (grid->IsCellEditControlShown()) grid->DisableCellEditControl();
    grid->SetGridCursor(row > 1 ? row - 2 : row, col - 1);
    grid->MakeCellVisible(row - 1, col - 1);
    shelltest::Pump(50);
    wxGetTopLevelParent(grid)->Raise();
    const wxRect cell = grid->CellToRect(row - 1, col - 1);
    const wxPoint inWindow = grid->CalcScrolledPosition(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    wxUIActionSimulator simulator;
    simulator.MouseMove(grid->GetGridWindow()->ClientToScreen(inWindow));
    shelltest::Pump(50);
    simulator.MouseClick();
    shelltest::Pump(200);
    ASSERT_EQ(grid->GetRow(), row) << code << ": the click made the cell current";
    ASSERT_EQ(grid->GetCol(), col) << code;
  }
  // Clicks the tree's item of a view, as a user picks a view.
  void ClickTreeItem(const wxString& text) {
    wxTreeCtrl* tree = chart->GetTree();
    wxTreeItemId found;
    std::vector<wxTreeItemId> pending{tree->GetRootItem()};
    while (!pending.empty() && !found.IsOk()) {
      const wxTreeItemId item = pending.back();
      pending.pop_back();
      if (tree->GetItemText(item) == text) found = item;
      wxTreeItemIdValue cookie;
      for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
        pending.push_back(child);
    }
    ASSERT_TRUE(found.IsOk()) << text;
    tree->EnsureVisible(found);
    shelltest::Pump(50);
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(found, rect, true)) << text;
    wxUIActionSimulator simulator;
    simulator.MouseMove(tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    shelltest::Pump(50);
    simulator.MouseClick();
    shelltest::Pump(200);
  }
  bool EditOpen() const { return chart->GetGrid()->IsCellEditControlShown(); }
  // Right-clicks a code's row (its title) with the mouse, as a user opens
  // the table's context menu, and answers the menu, when it opens, with
  // keys: Down and Return choose its first item (the factory setting),
  // Escape closes it. True when the menu opened.
  bool RightClickRow(const char* code, bool chooseFirst) {
    platform::ui::FlexGrid* grid = chart->GetGrid();
    const int row = Index(doc, code);
    const wxRect cell = grid->CellToRect(row - 1, kChartTitleColumn - 1);
    bool opened = false;
    wxTimer keys;
    keys.Bind(wxEVT_TIMER, [chooseFirst](wxTimerEvent&) {
      wxUIActionSimulator simulator;
      if (chooseFirst) {
        simulator.Char(WXK_DOWN);
        simulator.Char(WXK_RETURN);
      } else {
        simulator.Char(WXK_ESCAPE);
      }
    });
    auto onOpen = [&](wxMenuEvent& event) {
      event.Skip();
      if (!opened) keys.StartOnce(300);
      opened = true;
    };
    chart->Bind(wxEVT_MENU_OPEN, onOpen);
    wxGetTopLevelParent(grid)->Raise();
    wxUIActionSimulator simulator;
    simulator.MouseMove(grid->GetGridWindow()->ClientToScreen(
        grid->CalcScrolledPosition(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2))));
    shelltest::Pump(50);
    simulator.MouseClick(wxMOUSE_BTN_RIGHT);
    shelltest::Pump(800);
    chart->Unbind(wxEVT_MENU_OPEN, onOpen);
    return opened;
  }
  // Moves the pointer to a point of a window and clicks there (twice for a
  // double click), as a user's hand does.
  static void ClickAt(wxWindow* window, const wxPoint& inWindow, bool twice = false) {
    wxGetTopLevelParent(window)->Raise();
    wxUIActionSimulator simulator;
    simulator.MouseMove(window->ClientToScreen(inWindow));
    shelltest::Pump(50);
    if (twice) simulator.MouseDblClick();
    else simulator.MouseClick();
    shelltest::Pump(200);
  }
  static void ClickMiddle(wxWindow* window) {
    ASSERT_NE(window, nullptr);
    ClickAt(window, wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
  }
  // Double-clicks a code's value cell, which need not be current.
  void DoubleClickValue(const char* code) {
    platform::ui::FlexGrid* grid = chart->GetGrid();
    const int row = Index(doc, code);
    grid->MakeCellVisible(row - 1, kChartValueColumn - 1);
    shelltest::Pump(50);
    const wxRect cell = grid->CellToRect(row - 1, kChartValueColumn - 1);
    ClickAt(grid->GetGridWindow(),
            grid->CalcScrolledPosition(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2)), true);
  }
  // Waits longer than a double click may take, so that the next click is
  // a click of its own.
  static void PauseBetweenClicks() { shelltest::Pump(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) + 300); }

  CPrmEditDoc* doc = nullptr;
  CPrmEditView* view = nullptr;
  CPrmChartEditPage* chart = nullptr;
};

TEST_F(ParamKeyboardTest, AListCodeIsChosenWithF2DownAndReturnAndWrittenToTheDrive) {
  ASSERT_DOUBLE_EQ(Entry(doc, "F01").value, 0.0);
  MakeCurrent("F01");
  PressKeys({{WXK_F2, wxMOD_NONE}, {WXK_DOWN, wxMOD_NONE}, {WXK_RETURN, wxMOD_NONE}});
  EXPECT_FALSE(chart->GetGrid()->IsCellEditControlShown());
  EXPECT_DOUBLE_EQ(Entry(doc, "F01").value, 1.0);
  EXPECT_EQ(chart->CellText(Index(doc, "F01"), kChartValueColumn), "1");
  EXPECT_TRUE(messages_->Messages().empty());
  messages_->QueueAnswer(IDOK);  // the write's confirmation
  Command(view, kCmdWriteChanged);
  EXPECT_EQ(hubvox->GetCode(256, "F01"), 1);
}

TEST_F(ParamKeyboardTest, CtrlZUndoesTheLastEdit) {
  MakeCurrent("F07");
  PressKeys({{WXK_F2, wxMOD_NONE}, {'3', wxMOD_NONE}, {WXK_RETURN, wxMOD_NONE}});
  ASSERT_DOUBLE_EQ(Entry(doc, "F07").value, 3.0);
  PressKeys({{'Z', wxMOD_CONTROL}});
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 2.5);
  EXPECT_FALSE(MenuItemEnabled(view->GetFrame(), wxID_UNDO));
}

TEST_F(ParamKeyboardTest, CtrlSSavesTheValuesADriveReadBrought) {
  hubvox->SetCode(256, "F07", 260);
  shelltest::ModalScript script;
  script.Then([](wxDialog* d) { shelltest::ClickButton(d, wxID_OK); }).Then([](wxDialog*) {});
  Command(view, kCmdReadDrive);
  ASSERT_TRUE(doc->IsModified());
  PressKeys({{'S', wxMOD_CONTROL}});
  EXPECT_FALSE(doc->IsModified());
  CPrmDataSet saved(kParaSetTypeRavo);
  ASSERT_EQ(saved.ReadFile(doc->GetFilename().utf8_string()), 0);
  EXPECT_DOUBLE_EQ(saved.GetEntry(Index(doc, "F07"))->value, 2.6);
}

TEST_F(ParamKeyboardTest, AValueIsTypedStraightIntoAClickedCell) {
  const int f07 = Index(doc, "F07");
  ASSERT_NO_FATAL_FAILURE(ClickCell("F07"));
  EXPECT_FALSE(EditOpen());
  TypeText("3.7");
  ASSERT_TRUE(EditOpen()) << "the first key opened the edit";
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                           testsupport::ArtifactFolder() + "paramedit-typed-edit.png"));
  PressKeys({{'5', wxMOD_NONE}, {WXK_RETURN, wxMOD_NONE}});
  EXPECT_FALSE(EditOpen());
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 3.75);
  EXPECT_EQ(chart->CellText(f07, kChartValueColumn), "3.75");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(messages_->Messages().empty());

  // Too large: refused with its message, and the cell shows the value again.
  ASSERT_NO_FATAL_FAILURE(ClickCell("F07"));
  PressKeys({{'1', wxMOD_NONE}, {'0', wxMOD_NONE}, {'0', wxMOD_NONE}, {WXK_RETURN, wxMOD_NONE}});
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 3.75);
  EXPECT_EQ(chart->CellText(f07, kChartValueColumn), "3.75");
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtValueRefused});

  // A letter in a list code's cell chooses nothing: the code keeps its entry.
  messages_->Clear();
  ASSERT_NO_FATAL_FAILURE(ClickCell("C21"));
  PressKeys({{'m', wxMOD_NONE}, {WXK_RETURN, wxMOD_NONE}});
  EXPECT_FALSE(EditOpen());
  EXPECT_DOUBLE_EQ(Entry(doc, "C21").value, 0.0);
  EXPECT_EQ(chart->CellText(Index(doc, "C21"), kChartValueColumn), "0");
  EXPECT_TRUE(messages_->Messages().empty());
}

// A double click on a free-entry code's value opens the value dialog,
// whether its row is current or not; a single click on the current cell
// still opens the in-place editor, and a list code keeps its drop-down.
TEST_F(ParamKeyboardTest, ADoubleClickOnAValueOpensTheValueDialogOnTheCurrentRowAndOnAnother) {
  ASSERT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
  std::vector<std::string> opened;
  auto dialogOf = [&](const char* code, double value) {
    return [&opened, code, value](wxDialog* d) {
      auto* valueDialog = dynamic_cast<CPrmValueDlg*>(d);
      opened.push_back(valueDialog ? valueDialog->m_name.utf8_string() : "another dialog");
      auto* edit = valueDialog ? dynamic_cast<wxTextCtrl*>(d->FindWindow(kIdValueText)) : nullptr;
      if (edit) edit->SetValue(wxString::Format("%.2f", value));
      shelltest::ClickButton(d, edit ? wxID_OK : wxID_CANCEL);
    };
  };
  // F11 made current by a click, then double-clicked.
  ASSERT_NO_FATAL_FAILURE(ClickCell("F11"));
  PauseBetweenClicks();
  if (EditOpen()) chart->GetGrid()->DisableCellEditControl();
  {
    shelltest::ModalScript script;
    script.Then(dialogOf("F11", 40.0));
    DoubleClickValue("F11");
    EXPECT_TRUE(shelltest::PumpUntil([&] { return script.Done(); }, 3000));
  }
  EXPECT_EQ(opened, std::vector<std::string>{"F11"});
  EXPECT_FALSE(EditOpen()) << "no in-place editor under the dialog";
  EXPECT_DOUBLE_EQ(Entry(doc, "F11").value, 40.0);
  // F12, not current, double-clicked.
  PauseBetweenClicks();
  {
    shelltest::ModalScript script;
    script.Then(dialogOf("F12", 6.0));
    DoubleClickValue("F12");
    EXPECT_TRUE(shelltest::PumpUntil([&] { return script.Done(); }, 3000));
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"F11", "F12"}));
  EXPECT_DOUBLE_EQ(Entry(doc, "F12").value, 6.0);

  // A single click on the current cell edits in place, as does typing.
  PauseBetweenClicks();
  ASSERT_NO_FATAL_FAILURE(ClickCell("F07"));
  PauseBetweenClicks();
  const int f07 = Index(doc, "F07");
  const wxRect cell = chart->GetGrid()->CellToRect(f07 - 1, kChartValueColumn - 1);
  ClickAt(chart->GetGrid()->GetGridWindow(),
          chart->GetGrid()->CalcScrolledPosition(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2)));
  EXPECT_TRUE(shelltest::PumpUntil([&] { return EditOpen(); }, 3000)) << "the click opened the editor";
  PressKeys({{WXK_END, wxMOD_NONE}, {WXK_BACK, wxMOD_NONE}, {'1', wxMOD_NONE}, {WXK_RETURN, wxMOD_NONE}});
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 2.51);

  // A list code's double click opens no dialog; its cell keeps its drop-down.
  PauseBetweenClicks();
  {
    shelltest::ModalScript script;
    DoubleClickValue("F01");
    shelltest::Pump(300);
    EXPECT_EQ(script.Opened(), 0);
  }
  if (EditOpen()) chart->GetGrid()->DisableCellEditControl();
  EXPECT_TRUE(messages_->Messages().empty());
}

// After a typed value is refused, its code stays the current one: the
// value is typed again at once, without a click.
TEST_F(ParamKeyboardTest, ARefusedValueLeavesItsCodeCurrentToTypeAgain) {
  ASSERT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
  const int f08 = Index(doc, "F08");
  ASSERT_NO_FATAL_FAILURE(ClickCell("F08"));
  TypeText("150\r");
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtValueRefused});
  EXPECT_DOUBLE_EQ(Entry(doc, "F08").value, 2.2);
  shelltest::Pump(200);
  EXPECT_EQ(chart->GetGrid()->GetRow(), f08);
  EXPECT_EQ(chart->GetGrid()->GetCol(), kChartValueColumn);
  EXPECT_EQ(chart->GetCurrentRow(), f08);
  TypeText("1.5\r");
  EXPECT_DOUBLE_EQ(Entry(doc, "F08").value, 1.5);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtValueRefused});
}

// A user's write with read-back, by the mouse: the write choice (the codes
// that differ from their factory setting, read back), its progress window to
// its end (its end text whole, and pictured), then a comparison with the
// drive from the compare page, exported as a report and as CSV. The set is
// named after the document all along.
TEST_F(ParamKeyboardTest, AWriteWithReadBackThenAComparisonAndItsExportsNameTheFileOpen) {
  ASSERT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
  const wxString name = wxFileName(doc->GetFilename()).GetFullName();
  hubvox->SetCode(256, "F07", 180);  // the drive at its factory setting: the write sends F07
  wxString endText;
  bool endTextFits = false;
  {
    shelltest::ModalScript script;
    script
        .Then([&](wxDialog* choice) {
          ClickMiddle(choice->FindWindow(kIdWriteChoiceDiffer));
          ClickMiddle(choice->FindWindow(kIdWriteChoiceReadBack));
          ClickMiddle(choice->FindWindow(wxID_OK));
        })
        .Then([&](wxDialog* progress) {
          auto* message = dynamic_cast<wxStaticText*>(progress->FindWindow(shell::kCtlProgressMessage));
          ASSERT_NE(message, nullptr);
          const wxString done = platform::ui::LoadText(shell::kTxtProgressDone);
          EXPECT_TRUE(shelltest::PumpUntil([&] { return message->GetLabel() == done; }, 60000));
          shelltest::Pump(100);
          endText = message->GetLabel();
          endTextFits = message->GetSize().x >= message->GetTextExtent(done).x &&
                        progress->GetClientRect().Contains(message->GetRect());
          EXPECT_TRUE(shelltest::SaveWindowPicture(progress, testsupport::ArtifactFolder() + "shell-progress-done.png"));
          ClickMiddle(progress->FindWindow(wxID_CANCEL));  // "Close"
        });
    messages_->QueueAnswer(IDOK);  // the write's confirmation
    ClickMiddle(chart->FindWindow(kIdChartWrite));
    EXPECT_TRUE(shelltest::PumpUntil([&] { return script.Done() && !doc->GetPrmDataSet()->IsTransferRunning(); }, 60000));
  }
  EXPECT_EQ(endText, platform::ui::LoadText(shell::kTxtProgressDone));
  EXPECT_TRUE(endTextFits) << "the end text is shown whole";
  EXPECT_EQ(hubvox->GetCode(256, "F07"), 250);
  EXPECT_EQ(view->GetWriteOption(), 1);
  EXPECT_EQ(wxString::FromUTF8(doc->GetPrmDataSet()->Set().path), doc->GetFilename()) << "the read-back names the set again";

  // The compare page's tab, then its button that compares with the drive.
  wxNotebook* tabs = view->GetSheet()->GetTabControl();
  const wxPoint tabPoint = TabPoint(view, kSlotComparePage);
  ASSERT_GE(tabPoint.x, 0) << "the compare page's tab is on the screen";
  ClickAt(tabs, tabPoint);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return view->GetSheet()->GetActiveIndex() == kTabCompare; }));
  auto* page = dynamic_cast<CFncComparePage*>(view->GetPageSlot(kSlotComparePage));
  ASSERT_NE(page, nullptr);
  {
    shelltest::ModalScript script;
    script.Then([](wxDialog*) {});  // the drive's read ends its window itself
    ClickMiddle(page->GetOkCancel()->FindWindow(controls::kCtlOkCancelButton));
    EXPECT_TRUE(shelltest::PumpUntil(
        [&] { return page->ExistingCompareList() && page->ExistingCompareList()->IsShown(); }, 60000));
  }
  CFncCompareListDlg* list = page->ExistingCompareList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->GetSidesText().StartsWith("Compared: " + name + " with ")) << list->GetSidesText();

  const std::string report = files.file("Report.cmp"), csv = files.file("Report.csv");
  messages_->QueueFile(report);
  ClickMiddle(list->FindWindow(kIdCompareListExport));
  messages_->QueueFile(csv);
  ClickMiddle(list->FindWindow(kIdCompareListExport));
  const std::string reportText = testsupport::ReadFile(report), csvText = testsupport::ReadFile(csv);
  EXPECT_EQ(reportText.substr(0, reportText.find_first_of("\r\n")), "Comparison of: " + name.utf8_string());
  const std::string csvHeading = csvText.substr(0, csvText.find_first_of("\r\n"));
  EXPECT_NE(csvHeading.find("\"" + name.utf8_string() + "\""), std::string::npos) << csvHeading;
  EXPECT_EQ(csvHeading.find(platform::ui::LoadText(kTxtCompareUntitled).utf8_string()), std::string::npos);
  list->Hide();
}

// Every key, with an edit open and without, in a number cell (F07, 2.50,
// 0.00 to 99.99; P01, which other codes depend on), a list code's cell
// (F01, entries 0, 1 and 4) and cells that
// refuse editing (the protected H43, and a code's name): the program goes
// on, the value is what the keys made it, and no edit is left open.
TEST_F(ParamKeyboardTest, NoKeyEndsTheProgramInANumberAListOrARefusingCell) {
  constexpr int kNone = wxMOD_NONE;
  struct Case {
    const char* code;
    int col;
    std::vector<std::pair<int, int>> keys;
    double value;
    bool refused;  // the refused-value message is shown
  };
  const int kName = 2;
  const std::vector<Case> cases = {
      {"F07", kChartValueColumn, {{'3', kNone}, {WXK_RETURN, kNone}}, 3.0, false},
      {"F07", kChartValueColumn, {{'a', kNone}, {WXK_RETURN, kNone}}, 2.5, true},
      {"F07", kChartValueColumn, {{WXK_SPACE, kNone}, {WXK_RETURN, kNone}}, 2.5, true},
      // The decimal form a file holds alone: 1e1 is no 10, 0x1A no 26.
      {"F07", kChartValueColumn, {{'1', kNone}, {'e', kNone}, {'1', kNone}, {WXK_RETURN, kNone}}, 2.5, true},
      {"F07", kChartValueColumn, {{'0', kNone}, {'x', kNone}, {'1', kNone}, {'A', wxMOD_SHIFT}, {WXK_RETURN, kNone}},
       2.5, true},
      {"F07", kChartValueColumn, {{WXK_BACK, kNone}, {'4', kNone}, {WXK_RETURN, kNone}}, 4.0, false},
      {"F07", kChartValueColumn, {{WXK_DELETE, kNone}, {'5', kNone}, {WXK_RETURN, kNone}}, 5.0, false},
      {"F07", kChartValueColumn, {{'3', kNone}, {WXK_LEFT, kNone}, {'1', kNone}, {WXK_RETURN, kNone}}, 13.0, false},
      {"F07", kChartValueColumn, {{'3', kNone}, {WXK_BACK, kNone}, {WXK_DELETE, kNone}, {WXK_RETURN, kNone}}, 2.5, true},
      {"F07", kChartValueColumn, {{'3', kNone}, {WXK_ESCAPE, kNone}}, 2.5, false},
      {"F07", kChartValueColumn, {{WXK_F2, kNone}, {WXK_RETURN, kNone}}, 2.5, false},
      {"F07", kChartValueColumn, {{WXK_F2, kNone}, {WXK_ESCAPE, kNone}}, 2.5, false},
      {"F07", kChartValueColumn, {{WXK_F2, kNone}, {WXK_F2, kNone}, {WXK_ESCAPE, kNone}}, 2.5, false},
      {"F07", kChartValueColumn, {{WXK_RETURN, kNone}, {WXK_UP, kNone}}, 2.5, false},
      {"F07", kChartValueColumn, {{WXK_DOWN, kNone}, {WXK_UP, kNone}, {WXK_RIGHT, kNone}, {WXK_LEFT, kNone}}, 2.5, false},
      {"P01", kChartValueColumn, {{'6', kNone}, {WXK_RETURN, kNone}}, 6.0, false},  // others depend on it
      {"F01", kChartValueColumn, {{'a', kNone}, {WXK_RETURN, kNone}}, 0.0, false},
      {"F01", kChartValueColumn, {{'3', kNone}, {WXK_RETURN, kNone}}, 0.0, false},
      {"F01", kChartValueColumn, {{WXK_SPACE, kNone}, {WXK_ESCAPE, kNone}}, 0.0, false},
      {"F01", kChartValueColumn, {{WXK_BACK, kNone}, {WXK_ESCAPE, kNone}}, 0.0, false},
      {"F01", kChartValueColumn, {{WXK_DELETE, kNone}, {WXK_RETURN, kNone}}, 0.0, false},
      {"F01", kChartValueColumn, {{'a', kNone}, {WXK_DOWN, kNone}, {WXK_RETURN, kNone}}, 1.0, false},
      {"F01", kChartValueColumn, {{WXK_F2, kNone}, {WXK_DOWN, kNone}, {WXK_ESCAPE, kNone}}, 0.0, false},
      {"F01", kChartValueColumn, {{WXK_DOWN, kNone}, {WXK_UP, kNone}, {WXK_RETURN, kNone}}, 0.0, false},
      {"H43", kChartValueColumn, {{'3', kNone}, {'a', kNone}, {WXK_SPACE, kNone}, {WXK_RETURN, kNone}}, 0.0, false},
      {"H43", kChartValueColumn, {{WXK_BACK, kNone}, {WXK_DELETE, kNone}, {WXK_F2, kNone}}, 0.0, false},
      {"H43", kName, {{'3', kNone}, {WXK_F2, kNone}, {WXK_BACK, kNone}, {WXK_RETURN, kNone}}, 0.0, false},
  };
  for (const Case& c : cases) {
    const std::string keys = testing::PrintToString(c.keys);
    SCOPED_TRACE(std::string(c.code) + " column " + std::to_string(c.col) + " keys " + keys);
    const double before = Entry(doc, c.code).value;
    messages_->Clear();
    ASSERT_NO_FATAL_FAILURE(ClickCell(c.code, c.col));
    PressKeys(c.keys);
    EXPECT_FALSE(EditOpen());
    if (EditOpen()) chart->GetGrid()->DisableCellEditControl();
    EXPECT_DOUBLE_EQ(Entry(doc, c.code).value, c.value);
    EXPECT_EQ(messages_->Saw(kTxtValueRefused), c.refused);
    // Back to the value the case started from, through the table as well.
    if (Entry(doc, c.code).value != before) {
      ASSERT_NO_FATAL_FAILURE(ClickCell(c.code));
      PressKeys({{'Z', wxMOD_CONTROL}});
      ASSERT_DOUBLE_EQ(Entry(doc, c.code).value, before) << "undone";
    }
  }
  // Escape with no edit open closes the window, and the program goes on.
  Discard(doc);
  ASSERT_NO_FATAL_FAILURE(ClickCell("F07"));
  PressKeys({{WXK_ESCAPE, kNone}});
  EXPECT_TRUE(shelltest::PumpUntil([&] { return shelltest::App().GetDocManager()->GetDocumentsVector().empty(); }));
  EXPECT_NE(shelltest::MainFrame(), nullptr);
}

// A number typed into a clicked cell or into the value dialog (opened by a
// double click, its field cleared and typed into) is the whole text in its
// code's form or refused with the route's message: the word H42 (0 to
// 65535) takes hexadecimal digits within 16 bits and nothing after them,
// the decimal F07 the decimal form alone, and "-0" is 0. Ctrl+S then saves
// what was taken, byte for byte.
TEST_F(ParamKeyboardTest, ANumberIsTakenWholeInItsCodesFormInTheCellAndTheValueDialog) {
  ASSERT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
  const struct {
    const char* code;
    const char* text;
    std::optional<double> value;
  } kCases[] = {
      {"H42", "1Azz", std::nullopt}, {"H42", "-1", std::nullopt},  {"H42", "FFFFFFFF", std::nullopt},
      {"H42", "3c", 0x3C},           {"F07", "12abc", std::nullopt}, {"F07", "0x10", std::nullopt},
      {"F07", "nan", std::nullopt},  {"F07", "1e999", std::nullopt}, {"F07", "-0", 0.0},
  };
  // Types text into the value dialog's field as a user does: a click into
  // it, the old text taken out key by key.
  auto typeIntoDialog = [](wxDialog* d, const std::string& text) {
    auto* field = dynamic_cast<wxTextCtrl*>(d->FindWindow(kIdValueText));
    ASSERT_NE(field, nullptr);
    ClickMiddle(field);
    wxUIActionSimulator keys;
    keys.Char(WXK_END);
    for (int i = 0; i < 12; ++i) keys.Char(WXK_BACK);
    for (char c : text) keys.Char(c, std::isupper(static_cast<unsigned char>(c)) ? wxMOD_SHIFT : wxMOD_NONE);
    shelltest::Pump(200);
    ASSERT_EQ(field->GetValue().utf8_string(), text);
  };
  // Enters a code's value by a route; the messages it showed.
  auto enter = [&](bool dialog, const char* code, const std::string& text, bool refused) {
    messages_->Clear();
    if (!dialog) {
      ClickCell(code);
      TypeText((text + "\r").c_str());
      return;
    }
    PauseBetweenClicks();
    shelltest::ModalScript script;
    script.Then([&](wxDialog* d) {
      ASSERT_NO_FATAL_FAILURE(typeIntoDialog(d, text));
      ClickMiddle(d->FindWindow(wxID_OK));
      if (refused) {
        EXPECT_TRUE(d->IsShown()) << "a refused value keeps the dialog open";
        ClickMiddle(d->FindWindow(wxID_CANCEL));
      }
    });
    DoubleClickValue(code);
    EXPECT_TRUE(shelltest::PumpUntil([&] { return script.Done(); }, 5000));
  };
  for (const bool dialog : {false, true}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(dialog ? "the value dialog, " : "the cell, ") + c.code + " \"" + c.text + "\"");
      const double before = Entry(doc, c.code).value;
      ASSERT_NO_FATAL_FAILURE(enter(dialog, c.code, c.text, !c.value));
      EXPECT_FALSE(EditOpen());
      EXPECT_DOUBLE_EQ(Entry(doc, c.code).value, c.value.value_or(before));
      EXPECT_EQ(messages_->TextIds(), c.value ? std::vector<uint32_t>{}
                                              : std::vector<uint32_t>{dialog ? kTxtDialogValueRefused
                                                                             : kTxtValueRefused});
      const ScaleBasis basis = BasisOf(doc->GetPrmDataSet()->Set());
      EXPECT_EQ(chart->CellText(Index(doc, c.code), kChartValueColumn),
                DisplayText(Entry(doc, c.code), Entry(doc, c.code).value, basis));
      if (Entry(doc, c.code).value != before) {
        ASSERT_NO_FATAL_FAILURE(ClickCell(c.code));
        PressKeys({{'Z', wxMOD_CONTROL}});
        ASSERT_DOUBLE_EQ(Entry(doc, c.code).value, before) << "undone";
      }
    }
  }
  // What was taken is what Ctrl+S writes: 60 for "3C", 0.00 for "-0".
  ASSERT_NO_FATAL_FAILURE(enter(false, "H42", "3C", false));
  ASSERT_NO_FATAL_FAILURE(enter(true, "F07", "-0", false));
  PressKeys({{'S', wxMOD_CONTROL}});
  ASSERT_FALSE(doc->IsModified());
  std::string expected = testsupport::ReadFile(SampleFile());
  for (const auto& [was, now] :
       {std::pair<std::string, std::string>{"\nH42,    4,  42,       0,       0,   65535,       0,       1, 0, 0,",
                                            "\nH42,    4,  42,      60,       0,   65535,       0,       1, 0, 1,"},
        {"\nF07,    0,   7,    2.50,    1.80,   99.99,    0.00,    0.01, 0, 0,",
         "\nF07,    0,   7,    0.00,    1.80,   99.99,    0.00,    0.01, 0, 1,"}}) {
    ASSERT_NE(expected.find(was), std::string::npos) << was;
    expected.replace(expected.find(was), was.size(), now);
  }
  EXPECT_TRUE(testsupport::ReadFile(doc->GetFilename().utf8_string()) == expected)
      << testsupport::ReadFile(doc->GetFilename().utf8_string());
}

// A user's walk: the sample opened, values typed into several cells (one
// found by the search, a list code), saved with
// Ctrl+S, the file opened again and compared with the sample as it was.
TEST_F(ParamKeyboardTest, TypedValuesAreSavedReopenedAndComparedWithTheSample) {
  chart->FindByTitle("Acceleration");
  shelltest::Pump(100);
  ASSERT_NO_FATAL_FAILURE(ClickCell("F07"));
  TypeText("3.75\r");
  ASSERT_EQ(chart->ShownRows(), std::vector<int>{Index(doc, "F07")}) << "the search's view stays after the edit";
  ASSERT_NO_FATAL_FAILURE(ClickTreeItem(platform::ui::LoadText(kTxtTreeAll)));
  ASSERT_GT(chart->ShownRows().size(), 50u) << "all codes again";
  ASSERT_NO_FATAL_FAILURE(ClickCell("F08"));
  TypeText("1.5\r");
  ASSERT_NO_FATAL_FAILURE(ClickCell("F05"));
  TypeText("380\r");
  ASSERT_NO_FATAL_FAILURE(ClickCell("F01"));
  PressKeys({{WXK_F2, wxMOD_NONE}, {WXK_DOWN, wxMOD_NONE}, {WXK_DOWN, wxMOD_NONE}, {WXK_RETURN, wxMOD_NONE}});
  EXPECT_TRUE(messages_->Messages().empty());
  ASSERT_DOUBLE_EQ(Entry(doc, "F07").value, 3.75);
  ASSERT_DOUBLE_EQ(Entry(doc, "F08").value, 1.5);
  ASSERT_DOUBLE_EQ(Entry(doc, "F05").value, 380.0);
  ASSERT_DOUBLE_EQ(Entry(doc, "F01").value, 4.0);  // its entries are 0, 1 and 4
  PressKeys({{'S', wxMOD_CONTROL}});
  ASSERT_FALSE(doc->IsModified());
  const wxString path = doc->GetFilename();
  {
    // The codes typed are not on the drive yet: the close asks, and the
    // user leaves the drive as it is.
    shelltest::ModalScript script;
    script.Then([](wxDialog* d) { shelltest::ClickButton(d, kIdSaveModifiedNo); });
    messages_->QueueAnswer(IDOK);  // and yes, they are let go
    ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc));
  }
  shelltest::Pump(200);

  doc = dynamic_cast<CPrmEditDoc*>(shelltest::App().OpenDocumentFile(path));
  ASSERT_NE(doc, nullptr);
  view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return view->IsPlaced(); }));
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 3.75);
  EXPECT_DOUBLE_EQ(Entry(doc, "F08").value, 1.5);
  EXPECT_DOUBLE_EQ(Entry(doc, "F05").value, 380.0);
  EXPECT_DOUBLE_EQ(Entry(doc, "F01").value, 4.0);

  CFncCompareSrcDlg* source = view->GetComparePage()->GetSourceDlg();
  ASSERT_NE(source, nullptr);
  source->GetPathEdit()->SetValue(wxString::FromUTF8(SampleFile()));
  ASSERT_TRUE(source->Compare());
  CFncCompareListDlg* list = view->GetComparePage()->ExistingCompareList();
  ASSERT_NE(list, nullptr);
  std::vector<std::string> differing;
  for (int i = 0; i < list->GetRowCount(); ++i)
    differing.push_back(list->GetList()->GetItemText(i, 0).BeforeFirst(':').utf8_string());
  std::sort(differing.begin(), differing.end());
  EXPECT_EQ(differing, (std::vector<std::string>{"F01", "F05", "F07", "F08"}));
}

// A file holding a code its definition lacks (E10 of the sample drive's
// firmware), changed and not yet written to a drive: the keys that close
// the window (Ctrl+W, Ctrl+F4, Escape) ask first, as the menu and the close
// boxes do.
TEST_F(ParamKeyboardTest, CloseKeysAndEscapeAskBeforeAChangedCodeTheDefinitionLacksIsLost) {
  std::string text = testsupport::ReadFile(SampleFile());
  const size_t at = text.find("E20,");
  ASSERT_NE(at, std::string::npos);
  text.insert(at, "E10,    1,  10,       7,       5,      20,       0,       1, 0, 1, 1, 0, 0,      -,    0,   1\n");
  const std::string path = files.file("Unknown.FNC2");
  testsupport::WriteFile(path, text);
  Discard(doc);
  ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
  shelltest::Pump(100);
  const std::vector<std::pair<const char*, std::pair<int, int>>> routes = {{"Ctrl+W", {'w', wxMOD_CONTROL}},
                                                                          {"Ctrl+F4", {WXK_F4, wxMOD_CONTROL}},
                                                                          {"Escape", {WXK_ESCAPE, wxMOD_NONE}}};
  for (const auto& [name, key] : routes) {
    SCOPED_TRACE(name);
    doc = dynamic_cast<CPrmEditDoc*>(shelltest::App().OpenDocumentFile(wxString::FromUTF8(path)));
    ASSERT_NE(doc, nullptr);
    view = ViewOf(doc);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return view->IsPlaced() && (chart = view->GetChartPage()) && !chart->ShownRows().empty(); }));
    bool proposedWrite = false;
    shelltest::ModalScript script;
    script.Then([&](wxDialog* dialog) {
      proposedWrite = shelltest::Control<wxCheckBox>(dialog, kIdWriteToDrive)->GetValue();
      shelltest::ClickButton(dialog, wxID_CANCEL);
    });
    ASSERT_NO_FATAL_FAILURE(ClickCell("F07"));
    PressKeys({key});
    EXPECT_TRUE(shelltest::PumpUntil([&] { return script.Opened() == 1; }));
    EXPECT_TRUE(proposedWrite);
    ASSERT_EQ(shelltest::App().GetDocManager()->GetDocumentsVector().size(), 1u);
    Discard(doc);
    ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
    shelltest::Pump(100);
  }
  doc = nullptr;
}

// Every route that changes F03, u97 or u98 gives the codes that follow them
// the decimals, limits and step of the new setting: after each, 7.45 typed
// into the motor's capacity P02 shows as the setting has it (two decimals
// at u98 13 and below, one above), its rated current P03 has the limits of
// the capacity the route ended at, Save writes what the table shows, and
// the file opens again showing the same and saves back the same bytes.
// The undo of such an edit gives back what P02 and u98 held before it, and
// a set read from the drive, whatever its words, saves what it shows.
// The drive's line has its own pace.
class ModelCodeRouteTest : public ParamKeyboardTest {
 protected:
  void SetUp() override {
    hubvoxOptions.lineTiming = true;
    // The drive is one of 7.5 kW: its capacity code, and the motor's
    // capacity and current with the steps and limits of that capacity.
    ASSERT_NO_FATAL_FAILURE(UseOwnDrive("Capacity13.ini", [](std::string& drive) {
      const size_t codes = drive.find("[Codes]\n");
      ASSERT_NE(codes, std::string::npos);
      drive.insert(codes + 8,
                   "u98 = 13, 13, 99, 0, 28, 0, 0x0007\n"
                   "P02 = 750, 750, 5500, 10, 19, 11, 0x0007\n"
                   "P03 = 1600, 1600, 3200, 160, 6, 5, 0x0007\n");
    }));
    ParamKeyboardTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
    Discard(doc);
    ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
    shelltest::Pump(100);
    doc = nullptr;
  }

  // The sample at another capacity, as the library saves it.
  std::string SampleAt(int capacity) {
    const std::string path = files.file("capacity" + std::to_string(capacity) + ".FNC2");
    CPrmDataSet set(kParaSetTypeRavo);
    EXPECT_EQ(set.ReadFile(SampleFile()), 0);
    EXPECT_EQ(set.ChangeValue(srvPrd_Func_Get(&set.Set(), "u98"), capacity), 0);
    EXPECT_EQ(set.WriteFile(path), 0);
    return testsupport::ReadFile(path);
  }
  void TakeWindow() {
    ASSERT_NO_FATAL_FAILURE(TableOf(doc, view, chart));
    // The new window settles (its table takes its size and scrolls) before
    // anyone clicks into it.
    shelltest::Pump(300);
  }
  void OpenCopy(const std::string& text, const std::string& name) {
    const std::string path = files.file(name);
    testsupport::WriteFile(path, text);
    doc = dynamic_cast<CPrmEditDoc*>(shelltest::App().OpenDocumentFile(wxString::FromUTF8(path)));
    ASSERT_NE(doc, nullptr);
    ASSERT_NO_FATAL_FAILURE(TakeWindow());
  }
  // Clicks the tab of a page of the window (once the toolkit has drawn
  // the tabs: before, it finds none under any point); the page comes to
  // the front unless told that it stays behind.
  void ClickTab(wxWindow* page, bool comesToFront = true) {
    wxNotebook* tabs = view->GetSheet()->GetTabControl();
    const int tab = tabs->FindPage(page);
    ASSERT_GE(tab, 0);
    wxPoint point(-1, -1);
    auto find = [&] {
      for (int y = 2; y < 40 && point.x < 0; y += 4)
        for (int x = 2; x < tabs->GetClientSize().x && point.x < 0; x += 4)
          if (tabs->HitTest(wxPoint(x, y)) == tab) point = wxPoint(x + 8, y + 4);
      return point.x >= 0;
    };
    ASSERT_TRUE(shelltest::PumpUntil(find, 5000)) << "the tab is on the screen";
    ClickAt(tabs, point);
    if (comesToFront) ASSERT_TRUE(shelltest::PumpUntil([&] { return tabs->GetSelection() == tab; }));
    else shelltest::Pump(300);
  }
  void TypeInto(const char* code, const char* text) {
    ASSERT_NO_FATAL_FAILURE(ClickCell(code));
    TypeText(text);
  }
  // A value typed into the value dialog that a double click opens.
  void TypeInValueDialog(const char* code, const char* text) {
    shelltest::ModalScript script;
    script.Then([text](wxDialog* d) {
      ASSERT_NE(dynamic_cast<CPrmValueDlg*>(d), nullptr);
      wxUIActionSimulator simulator;
      simulator.Text(text);
      shelltest::Pump(100);
      ClickMiddle(d->FindWindow(wxID_OK));
    });
    ASSERT_NO_FATAL_FAILURE(ClickCell(code));
    PauseBetweenClicks();
    DoubleClickValue(code);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return script.Done(); }, 3000));
  }
  // Chooses an entry of a drop-down list as a user does: a click opens it,
  // the arrow keys walk to the entry, Return takes it.
  void ChooseInList(int listId, const wxString& entry, wxWindow* page = nullptr) {
    auto* list = dynamic_cast<wxChoice*>((page ? page : view->GetPageSlot(kSlotModel))->FindWindow(listId));
    ASSERT_NE(list, nullptr);
    const int target = list->FindString(entry);
    ASSERT_GE(target, 0) << entry;
    const int from = list->GetSelection();
    ClickMiddle(list);
    shelltest::Pump(300);
    wxUIActionSimulator simulator;
    for (int i = from; i != target; i += target > from ? 1 : -1) {
      simulator.Char(target > from ? WXK_DOWN : WXK_UP);
      shelltest::Pump(100);
    }
    simulator.Char(WXK_RETURN);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return list->GetStringSelection() == entry; }, 3000))
        << list->GetStringSelection();
    shelltest::Pump(200);
  }
  // What the table shows of a code: value, factory setting, limits, step.
  std::vector<std::string> Shown(const char* code) {
    const int row = Index(doc, code);
    std::vector<std::string> texts;
    for (int col : {kChartValueColumn, kChartFactoryColumn, kMinColumn, kMaxColumn, kStepColumn})
      texts.push_back(chart->CellText(row, col).utf8_string());
    return texts;
  }
  static std::string FileLine(const std::string& text, const char* code) {
    const size_t at = text.find("\n" + std::string(code) + ",");
    return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  }
  void CloseWindow() {
    Discard(doc);
    ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
    shelltest::Pump(100);
    doc = nullptr;
  }

  static constexpr int kMinColumn = 9, kMaxColumn = 10, kStepColumn = 11;
};

TEST_F(ModelCodeRouteTest, AfterEveryRouteThatChangesF03U97OrU98TheTableSaveAndTheFileOpenedAgainAgree) {
  const std::string big = testsupport::ReadFile(SampleFile());  // 18.5 kW, u98 16
  const std::string small = SampleAt(13);                       // 7.5 kW
  const std::string large = SampleAt(17);                       // 22 kW, which the 200V class lacks
  const std::string smaller = SampleAt(11);                     // 3.7 kW
  const std::string older = testsupport::InstalledProgramFolder() + "fnc_vx3t_1100a.csv";
  struct Case {
    const char* route;
    const std::string* start;  // null: a new set
    std::function<void()> run;
    const char* p02;     // P02 as the table shows 7.45 typed afterwards (to its step)
    const char* p03Max;  // P03's upper limit afterwards (null: not looked at)
    // Typed into P02 before the route, which must give back P02 and u98 as
    // they stood (an undo); P02 is not typed afterwards.
    const char* typedBefore = nullptr;
    // The drive's codes set beforehand; a new set then comes from the drive.
    std::vector<std::pair<const char*, int>> drive = {};
    bool asRead = false;  // P02 is not typed afterwards: the read's value is looked at
  };
  auto typeInto = [&](const char* code, const char* text) { TypeInto(code, text); };
  auto inValueDialog = [&](const char* code, const char* text) { TypeInValueDialog(code, text); };
  auto infoPage = [&] { ASSERT_NO_FATAL_FAILURE(ClickTab(view->GetPageSlot(kSlotModel))); };
  auto chartPage = [&] { ASSERT_NO_FATAL_FAILURE(ClickTab(chart)); };
  const std::vector<Case> cases = {
      {"information page: capacity", &big,
       [&] {
         infoPage();
         messages_->QueueAnswer(IDOK);
         ChooseInList(kIdInfoCapacity, "7.5kW");
         chartPage();
       },
       "7.45", "32.00"},
      {"information page: voltage class", &large,
       [&] {
         infoPage();
         messages_->QueueAnswer(IDOK);
         ChooseInList(kIdInfoVoltage, "200V");
         chartPage();
       },
       "7.45", "7.60"},
      {"information page: region", &small,
       [&] {
         infoPage();
         messages_->QueueAnswer(IDOK);
         ChooseInList(kIdInfoRegion, dynamic_cast<wxChoice*>(view->GetPageSlot(kSlotModel)->FindWindow(kIdInfoRegion))
                                         ->GetString(0));
         chartPage();
       },
       "7.5", "74.00"},
      {"information page: rebuild", &small,
       [&] {
         infoPage();
         messages_->QueueFile(older);
         ClickMiddle(view->GetPageSlot(kSlotModel)->FindWindow(kIdInfoReadCsv));
         chartPage();
       },
       "7.45", "32.00"},
      {"table: u98", &big, [&] { typeInto("u98", "13\r"); }, "7.45", "32.00"},
      {"value dialog: u98", &big,
       [&] { ASSERT_NO_FATAL_FAILURE(inValueDialog("u98", "13")); },
       "7.45", "32.00"},
      {"table: F03", &big, [&] { typeInto("F03", "1800\r"); }, "7.5", "74.00"},
      {"table: u97", &small, [&] { typeInto("u97", "1\r"); }, "7.5", "74.00"},
      {"undo of u98", &small,
       [&] {
         typeInto("u98", "16\r");
         PressKeys({{'Z', wxMOD_CONTROL}});
       },
       "7.45", "32.00"},
      {"undo of u97", &small,
       [&] {
         typeInto("u97", "1\r");
         PressKeys({{'Z', wxMOD_CONTROL}});
       },
       "7.45", "32.00"},
      {"factory setting of u98", &small,
       [&] {
         ASSERT_NO_FATAL_FAILURE(ClickCell("u98"));
         ASSERT_TRUE(MenuItemEnabled(view->GetFrame(), kCmdInitializeData));
         shelltest::PostCommand(view->GetFrame(), kCmdInitializeData);
         shelltest::Pump(200);
       },
       "7.5", "74.00"},
      {"a new set", nullptr, [] {}, "7.5", nullptr},
      {"a read from the drive", &big,
       [&] {
         shelltest::ModalScript script;
         script.Then([](wxDialog* confirm) { ClickMiddle(confirm->FindWindow(wxID_OK)); }).Then([](wxDialog*) {});
         ASSERT_TRUE(MenuItemEnabled(view->GetFrame(), platform::ui::ToWxId(kCmdReadDrive)));
         shelltest::PostCommand(view->GetFrame(), kCmdReadDrive);
         ASSERT_TRUE(shelltest::PumpUntil([&] { return script.Done() && !doc->GetPrmDataSet()->IsTransferRunning(); },
                                          60000));
         shelltest::Pump(200);
       },
       "7.45", "32.00"},
      {"undo of u98 from the value dialog, by the menu", &small,
       [&] {
         ASSERT_NO_FATAL_FAILURE(inValueDialog("u98", "16"));
         ASSERT_EQ(Shown("P02")[0], "18.5");
         ASSERT_TRUE(MenuItemEnabled(view->GetFrame(), wxID_UNDO));
         shelltest::PostCommand(view->GetFrame(), wxID_UNDO);
         shelltest::Pump(200);
       },
       "7.45", "32.00", "7.45\r"},
      {"undo of u97 at 3.7 kW", &smaller,
       [&] {
         typeInto("u97", "1\r");
         PressKeys({{'Z', wxMOD_CONTROL}});
       },
       "3.65", "17.00", "3.65\r"},
      {"a new set from a drive of 5.5 kW", nullptr, [] {}, "7.45", nullptr, nullptr, {{"u98", 12}, {"P02", 555}}},
      {"a new set from a drive of 5.5 kW, as read", nullptr, [] {}, "5.55", nullptr, nullptr, {{"u98", 12}, {"P02", 555}},
       true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    messages_->Clear();
    const std::string name = "route" + std::to_string(++n) + ".FNC2";
    std::string path = files.file(name);
    for (const auto& [code, word] : c.drive) hubvox->SetCode(256, code, word);
    if (c.start) {
      ASSERT_NO_FATAL_FAILURE(OpenCopy(*c.start, name));
    } else {
      shelltest::ModalScript script;
      const int source = c.drive.empty() ? kIdSourceInitialData : kIdSourceDrive;
      script.Then([source](wxDialog* d) {
        ClickMiddle(d->FindWindow(source));
        ClickMiddle(d->FindWindow(wxID_OK));
      });
      if (source == kIdSourceDrive) script.Then([](wxDialog*) {});  // the read's progress
      // File > New's key, in the main window that no parameter window covers.
      shelltest::MainFrame()->Raise();
      shelltest::MainFrame()->SetFocus();
      shelltest::Pump(100);
      wxUIActionSimulator().Char('N', wxMOD_CONTROL);
      ASSERT_TRUE(shelltest::PumpUntil([&] { return script.Done(); }, 60000));
      const auto docs = shelltest::App().GetDocManager()->GetDocumentsVector();
      ASSERT_EQ(docs.size(), 1u);
      doc = dynamic_cast<CPrmEditDoc*>(docs[0]);
      ASSERT_NE(doc, nullptr);
      ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->GetPrmDataSet()->IsTransferRunning(); }, 60000));
      ASSERT_NO_FATAL_FAILURE(TakeWindow());
    }
    std::vector<std::string> u98Before;
    if (c.typedBefore) {
      ASSERT_NO_FATAL_FAILURE(typeInto("P02", c.typedBefore));
      u98Before = Shown("u98");
    }
    ASSERT_NO_FATAL_FAILURE(c.run());
    if (!c.typedBefore && !c.asRead) { ASSERT_NO_FATAL_FAILURE(typeInto("P02", "7.45\r")); }
    if (c.typedBefore) { EXPECT_EQ(Shown("u98"), u98Before) << "the undo gives back the capacity"; }
    const std::vector<std::string> shown = Shown("P02");
    if (n == 1) {
      EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                               testsupport::ArtifactFolder() + "paramedit-capacity-route.png"));
    }
    EXPECT_EQ(shown[0], c.p02);
    if (c.p03Max) { EXPECT_EQ(Shown("P03")[3], c.p03Max); }
    // Nothing is told but the information page's questions.
    std::vector<uint32_t> told = messages_->TextIds();
    told.erase(std::remove_if(told.begin(), told.end(),
                              [](uint32_t id) {
                                return id == kTxtRegionQuestion || id == kTxtVoltageQuestion ||
                                       id == kTxtCapacityQuestion;
                              }),
               told.end());
    EXPECT_TRUE(told.empty()) << testing::PrintToString(told);
    messages_->Clear();
    if (!c.start) messages_->QueueFile(path);
    PressKeys({{'S', wxMOD_CONTROL}});
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->IsModified(); })) << "saved";
    const std::string saved = testsupport::ReadFile(path);
    const std::string line = FileLine(saved, "P02");
    ASSERT_FALSE(line.empty());
    EXPECT_NE(line.find(", " + std::string(7 - std::min<size_t>(7, std::strlen(c.p02)), ' ') + c.p02 + ","),
              std::string::npos)
        << line;
    ASSERT_NO_FATAL_FAILURE(CloseWindow());

    ASSERT_NO_FATAL_FAILURE(OpenCopy(saved, name));
    EXPECT_TRUE(messages_->Messages().empty()) << messages_->Messages()[0].request.text;
    EXPECT_EQ(Shown("P02"), shown) << "opened again, the table shows what it showed";
    doc->Modify(true);
    PressKeys({{'S', wxMOD_CONTROL}});
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->IsModified(); }));
    EXPECT_TRUE(testsupport::ReadFile(path) == saved) << "saved again, it is the same file\n"
                                                       << FileLine(testsupport::ReadFile(path), "P02");
    ASSERT_NO_FATAL_FAILURE(CloseWindow());
  }
}

// The tuning pages of a window whose set is not at the drive's capacity
// (the drive is one of 7.5 kW): each figure the drive answers reads as the
// table shows the code's value, decoded by the drive's own capacity and in
// the form of the set's; the tuned values go into the table as the page
// shows them; and a value tuned for a code the data lacks (after a rebuild
// from a definition without it) is told, changed or not, never reported as
// taken.
TEST_F(ModelCodeRouteTest, TheTuningPagesShowTheDrivesFiguresAsTheTableShowsThem) {
  ASSERT_NO_FATAL_FAILURE(OpenCopy(testsupport::ReadFile(SampleFile()), "Tuned.FNC2"));  // 18.5 kW, u98 16
  auto* tuning = dynamic_cast<CUieAutoTuning*>(view->GetPageSlot(kSlotTuning1));
  auto* pole = dynamic_cast<CUieAutoTuning*>(view->GetPageSlot(kSlotTuning2));
  ASSERT_NE(tuning, nullptr);
  ASSERT_NE(pole, nullptr);
  auto item = [&](int n) { return dynamic_cast<wxTextCtrl*>(tuning->FindWindow(kIdTuningItemValue + n))->GetValue(); };
  const int p02 = Index(doc, "P02");
  // The drive's rated capacity, 7.50 kW, as the set of 18.5 kW shows 7.5.
  ASSERT_NO_FATAL_FAILURE(ClickCell("P02"));
  TypeText("7.5\r");
  const wxString shownBig = chart->CellText(p02, kChartValueColumn);
  ASSERT_EQ(shownBig, "7.5");
  ASSERT_NO_FATAL_FAILURE(ClickTab(tuning));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return tuning->IsLoaded() == 1; }));
  EXPECT_EQ(item(1), shownBig);
  EXPECT_EQ(item(2), "16.00");  // the drive's rated current; no capacity in its form
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                           testsupport::ArtifactFolder() + "paramedit-autotuning-capacity.png"));
  // At 7.5 kW the set shows two decimals; so does the page.
  ASSERT_NO_FATAL_FAILURE(ClickTab(view->GetPageSlot(kSlotModel)));
  messages_->QueueAnswer(IDOK);
  ASSERT_NO_FATAL_FAILURE(ChooseInList(kIdInfoCapacity, "7.5kW"));
  ASSERT_NO_FATAL_FAILURE(ClickTab(chart));
  const wxString shownSmall = chart->CellText(p02, kChartValueColumn);
  ASSERT_EQ(shownSmall, "7.50");
  ASSERT_NO_FATAL_FAILURE(ClickTab(tuning));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return item(1) == shownSmall; }, 5000)) << item(1);

  // A tuning, by the mouse: the values after it read as the table shows them.
  auto runTuning = [&](CUieAutoTuning* page, const wxString& mode) {
    ASSERT_NO_FATAL_FAILURE(ClickTab(page));
    ASSERT_NO_FATAL_FAILURE(ChooseInList(kIdTuningModeList, mode, page));
    messages_->Clear();
    messages_->QueueAnswer(IDOK);  // the question before the start
    ClickMiddle(page->FindWindow(kIdTuningStart));
    ASSERT_EQ(page->IsRunning(), 1);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return page->IsRunning() == 0; }, 30000));
    shelltest::Pump(200);
  };
  ASSERT_NO_FATAL_FAILURE(runTuning(tuning, "2: Rotating motor (all constants)"));
  EXPECT_TRUE(messages_->Saw(kTxtTuningEnded));
  EXPECT_EQ(tuning->Grid()->GetTextMatrix(1, 3), chart->CellText(Index(doc, "P06"), kChartValueColumn));
  EXPECT_EQ(tuning->Grid()->GetTextMatrix(1, 3), "16.22");

  // The magnetic-pole offset: a code of the data, taken as the table shows it.
  ASSERT_NO_FATAL_FAILURE(runTuning(pole, "1: Pole position offset"));
  EXPECT_TRUE(messages_->Saw(kTxtTuningEnded));
  EXPECT_FALSE(messages_->Saw(kTxtTuningNotInData));
  EXPECT_EQ(pole->Grid()->GetTextMatrix(1, 3), "123.4");
  EXPECT_EQ(chart->CellText(Index(doc, "L04"), kChartValueColumn), "123.4");
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                           testsupport::ArtifactFolder() + "paramedit-poletuning-taken.png"));

  // Rebuilt from a definition without L04, the data lacks it: the offset
  // tuned again is told as not taken, and nothing says it was.
  std::string definition = testsupport::ReadFile(testsupport::InstalledProgramFolder() + "fnc_vx3t_1203a.csv");
  const size_t header = definition.find("\r\n");
  const size_t l04 = definition.find(",L,4,9,");
  ASSERT_NE(l04, std::string::npos);
  const size_t from = definition.rfind(",@\r\n", l04) + 4, to = definition.find(",@\r\n", l04) + 4;
  const int records = std::stoi(definition.substr(0, definition.find(',')));
  definition = std::to_string(records - 1) + definition.substr(definition.find(','), header - definition.find(',')) +
               definition.substr(header, from - header) + definition.substr(to);
  // A rebuild reads a definition only from the program folder, where a
  // saved set finds it again: the reduced one goes into a copy of it.
  testsupport::ProgramFolderCopy programFolder;
  const std::string older = programFolder.file("fnc_vx3t_1203z.csv");
  testsupport::WriteFile(older, definition);
  ASSERT_NO_FATAL_FAILURE(ClickTab(view->GetPageSlot(kSlotModel)));
  messages_->QueueFile(older);
  ClickMiddle(view->GetPageSlot(kSlotModel)->FindWindow(kIdInfoReadCsv));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Index(doc, "L04") < 0; }, 5000)) << "rebuilt without L04";
  // Whether the tuning finds a new offset or the one the drive held, it is
  // told; the page shows the drive's words in the form of the drive's own
  // definition, not as bare words.
  for (const int held : {0, 1234}) {
    SCOPED_TRACE(held);
    hubvox->SetCode(256, "L04", held);
    ASSERT_NO_FATAL_FAILURE(runTuning(pole, "1: Pole position offset"));
    EXPECT_FALSE(messages_->Saw(kTxtTuningEnded));
    ASSERT_TRUE(messages_->Saw(kTxtTuningNotInData));
    for (const auto& shown : messages_->Messages())
      if (shown.request.textId == kTxtTuningNotInData) {
        EXPECT_NE(shown.request.text.find("L04"), std::string::npos) << shown.request.text;
      }
    EXPECT_EQ(pole->Grid()->GetTextMatrix(1, 2), held ? "123.4" : "0.0");
    EXPECT_EQ(pole->Grid()->GetTextMatrix(1, 3), "123.4");
    EXPECT_EQ(hubvox->GetCode(256, "L04"), 1234);
    EXPECT_LT(Index(doc, "L04"), 0);
  }
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                           testsupport::ArtifactFolder() + "paramedit-poletuning-not-in-data.png"));
}


// A value typed into F04's cell and not yet confirmed (the cell's editor
// still open): every route that closes the window, saves or prints the
// set takes it first, as the window's Close button does, so that the close
// question proposes to save it and the file gets it (read back byte for
// byte), and Print starts on the set with it; a value the cell refuses is
// told (by the program's end in its message that names every window
// keeping it), and the window stays with the file as it was. Escape drops
// the edit and leaves the window open.
TEST_F(ParamKeyboardTest, AValueStillBeingTypedIsTakenByEveryCloseSaveAndPrint) {
  const std::string sample = testsupport::ReadFile(SampleFile());
  std::string withEdit = sample;
  // The value, and the flag of a code changed since the file was written.
  const std::string before = "\nF04,    0,   4,    1500,    1500,    3600,     150,       1, 0, 0,";
  const size_t f04 = withEdit.find(before);
  ASSERT_NE(f04, std::string::npos);
  withEdit.replace(f04, before.size(), "\nF04,    0,   4,    1450,    1500,    3600,     150,       1, 0, 1,");
  Discard(doc);
  ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
  shelltest::Pump(100);
  doc = nullptr;
  const std::string path = files.file("Lift.FNC2");

  auto frame = [&] { return dynamic_cast<wxFrame*>(view->GetFrame()); };
  auto press = [&](int key, int modifiers) { PressKeys({{key, modifiers}}); };
  enum class Outcome { kAskedAndSaved, kAskedAndCancelled, kSaved, kPrinted, kRefused, kRefusedAtEnd, kDropped };
  struct Route {
    const char* name;
    const char* typed;
    std::function<void()> run;
    Outcome outcome;
  };
  const std::vector<Route> routes = {
      {"Ctrl+W", "1450", [&] { press('w', wxMOD_CONTROL); }, Outcome::kAskedAndSaved},
      {"Ctrl+F4", "1450", [&] { press(WXK_F4, wxMOD_CONTROL); }, Outcome::kAskedAndSaved},
      {"File > Close by mouse", "1450", [&] { shelltest::ClickMenuItem(frame(), wxID_CLOSE); },
       Outcome::kAskedAndSaved},
      {"File > Close by keys", "1450", [&] { PressKeys({{'f', wxMOD_ALT}, {'c', wxMOD_NONE}}); },
       Outcome::kAskedAndSaved},
      {"the Close button", "1450", [&] { ClickMiddle(view->GetSheet()->GetButton(kViewButtonSlots - 1)); },
       Outcome::kAskedAndSaved},
      {"the window's close", "1450", [&] { frame()->Close(); }, Outcome::kAskedAndSaved},
      {"File > Exit", "1450", [&] { shelltest::ClickMenuItem(frame(), wxID_EXIT); }, Outcome::kAskedAndCancelled},
      {"the main window's close box", "1450", [&] { shelltest::MainFrame()->Close(); }, Outcome::kAskedAndCancelled},
      {"Ctrl+S", "1450", [&] { press('s', wxMOD_CONTROL); }, Outcome::kSaved},
      {"File > Save by mouse", "1450", [&] { shelltest::ClickMenuItem(frame(), wxID_SAVE); }, Outcome::kSaved},
      {"the tool bar's Save", "1450", [&] { shelltest::PostCommand(shelltest::MainFrame(), wxID_SAVE); },
       Outcome::kSaved},
      {"Ctrl+P", "1450", [&] { press('p', wxMOD_CONTROL); }, Outcome::kPrinted},
      {"the tool bar's Print", "1450", [&] { shelltest::PostCommand(shelltest::MainFrame(), wxID_PRINT); },
       Outcome::kPrinted},
      {"Ctrl+W, a value out of range", "9999", [&] { press('w', wxMOD_CONTROL); }, Outcome::kRefused},
      {"File > Close, a value out of range", "9999",
       [&] { shelltest::ClickMenuItem(frame(), wxID_CLOSE); }, Outcome::kRefused},
      {"File > Exit, a value out of range", "9999",
       [&] { shelltest::ClickMenuItem(frame(), wxID_EXIT); }, Outcome::kRefusedAtEnd},
      {"Ctrl+S, a value out of range", "9999", [&] { press('s', wxMOD_CONTROL); }, Outcome::kRefused},
      {"Escape", "1450", [&] { press(WXK_ESCAPE, wxMOD_NONE); }, Outcome::kDropped},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    testsupport::WriteFile(path, sample);
    doc = dynamic_cast<CPrmEditDoc*>(shelltest::App().OpenDocumentFile(wxString::FromUTF8(path)));
    ASSERT_NE(doc, nullptr);
    ASSERT_NO_FATAL_FAILURE(TableOf(doc, view, chart));
    messages_->Clear();
    int questions = 0;
    bool proposedSave = false;
    const bool asked = route.outcome == Outcome::kAskedAndSaved || route.outcome == Outcome::kAskedAndCancelled;
    shelltest::ModalScript script;
    if (asked) script.Then([&](wxDialog* question) {
      ++questions;
      proposedSave = shelltest::Control<wxCheckBox>(question, kIdSaveToFile)->GetValue();
      shelltest::Control<wxCheckBox>(question, kIdWriteToDrive)->SetValue(false);
      shelltest::ClickButton(question, route.outcome == Outcome::kAskedAndSaved ? wxID_OK : wxID_CANCEL);
    });
    ASSERT_NO_FATAL_FAILURE(ClickCell("F04"));
    TypeText(route.typed);
    ASSERT_TRUE(EditOpen()) << "the cell's editor holds the typed value";
    route.run();
    auto docOpen = [&] {
      const auto docs = shelltest::App().GetDocManager()->GetDocumentsVector();
      return std::find(docs.begin(), docs.end(), doc) != docs.end();
    };
    if (asked) {
      EXPECT_TRUE(shelltest::PumpUntil([&] { return questions == 1; }));
      EXPECT_TRUE(proposedSave) << "the question proposes to save the typed value";
    }
    shelltest::Pump(300);
    EXPECT_EQ(questions, asked ? 1 : 0);
    const bool refused = route.outcome == Outcome::kRefused || route.outcome == Outcome::kRefusedAtEnd;
    const bool taken = !refused && route.outcome != Outcome::kDropped;
    EXPECT_EQ(messages_->TextIds(), route.outcome == Outcome::kRefused        ? std::vector<uint32_t>{kTxtValueRefused}
                                    : route.outcome == Outcome::kRefusedAtEnd ? std::vector<uint32_t>{shell::kTxtEndRefused}
                                                                              : std::vector<uint32_t>{});
    if (route.outcome == Outcome::kRefusedAtEnd && !messages_->Messages().empty()) {
      const std::string& told = messages_->Messages()[0].request.text;
      EXPECT_NE(told.find("The value 9999 typed for F04 is outside"), std::string::npos) << told;
    }
    const bool saved = route.outcome == Outcome::kAskedAndSaved || route.outcome == Outcome::kSaved;
    EXPECT_TRUE(testsupport::ReadFile(path) == (saved ? withEdit : sample)) << "the file's bytes";
    if (route.outcome == Outcome::kAskedAndSaved) {
      EXPECT_TRUE(shelltest::PumpUntil([&] { return !docOpen(); })) << "the window closed";
      continue;
    }
    ASSERT_TRUE(docOpen()) << "the window stays";
    EXPECT_FALSE(EditOpen());
    EXPECT_DOUBLE_EQ(Entry(doc, "F04").value, taken ? 1450.0 : 1500.0);
    EXPECT_EQ(chart->CellText(Index(doc, "F04"), kChartValueColumn), taken ? "1450" : "1500");
    EXPECT_EQ(doc->IsModified(), taken && !saved);
    Discard(doc);
    ASSERT_TRUE(shelltest::App().GetDocManager()->CloseDocument(doc, false));
    shelltest::Pump(100);
  }
  doc = nullptr;
}


// The write requests that took a code to the drive among the frames from
// the history's frame `from` on (a run counts each code it carries).
int WritesOf(const testsupport::HubvoxProcess& hubvox, int group, int code, size_t from) {
  const std::vector<std::vector<uint8_t>> frames = hubvox.History("station=256");
  int writes = 0;
  for (size_t i = from; i < frames.size(); ++i) {
    if (frames[i].size() < 4 + 20) continue;
    const uint8_t* p = frames[i].data() + 3;
    if (p[10] == 99 && p[11] == 17 && p[19] == group && p[18] <= code && code < p[18] + p[17]) ++writes;
  }
  return writes;
}

// The value field of a code's line in a saved file.
std::string FileValue(const std::string& text, const char* code) {
  const size_t at = text.find("\n" + std::string(code) + ",");
  if (at == std::string::npos) return {};
  std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  for (int field = 0; field < 3; ++field) line = line.substr(line.find(',') + 1);
  line = line.substr(0, line.find(','));
  return line.substr(line.find_first_not_of(' '));
}

// F09's cell holds 2.5, typed and not confirmed, when a command comes: from
// the menu bar by mouse or by keys, from the table page's buttons, by a
// change of page, by the concealed levels' keys or as Undo, on the drive's
// own line timing. Each command
// takes the value before it runs, or tells a value the cell refuses and
// does not run; Undo gives the value up and leaves the edit before it
// (F08, confirmed) as it is. For each: what reached the drive (its write
// requests and its code), what the table shows, what the comparison lists
// and what Save writes. The drive holds F09 5.5, the file 0.0.
TEST_F(ModelCodeRouteTest, AValueStillBeingTypedIsTakenByEveryCommandBeforeItRuns) {
  const std::string start = SampleAt(13);  // the drive's capacity: a write asks nothing about it
  auto frame = [&] { return dynamic_cast<wxFrame*>(view->GetFrame()); };
  auto byMouse = [&](int command) {
    ASSERT_TRUE(MenuItemEnabled(frame(), platform::ui::ToWxId(command))) << command;
    shelltest::ClickMenuItem(frame(), platform::ui::ToWxId(command));
  };
  // The Parameters menu's item by its letter.
  auto byKeys = [&](int letter) { PressKeys({{'p', wxMOD_ALT}, {letter, wxMOD_NONE}}); };
  const shelltest::ModalScript::Step transfer = [](wxDialog*) {};  // the progress window ends itself
  const shelltest::ModalScript::Step ok = [](wxDialog* d) { ClickMiddle(d->FindWindow(wxID_OK)); };
  enum Kind { kTaken, kRead, kGivenUp, kRefused };
  struct Route {
    const char* name;
    Kind kind;
    std::function<void(shelltest::ModalScript&)> run;  // its dialogs' steps, then the command
    const char* table;            // F09 in the table afterwards
    std::vector<uint32_t> told;   // the messages
    bool written = false;         // F09 went to the drive (which then holds 2.5)
    bool compared = false;        // the comparison lists F09 2.5 against the drive's 5.5
    std::function<void()> prepare = nullptr;  // before the window opens
    std::function<void()> check = nullptr;    // what the route itself left, before the save
  };
  const uint32_t refused = kTxtValueRefused;
  // The context menu: opened on F07's row, its first item sets F07 to its
  // factory setting (1.80, the file's 2.50); a refusal opens no menu.
  bool menuOpened = false;
  auto rightClickF07 = [&](bool chooseFirst) { menuOpened = RightClickRow("F07", chooseFirst); };
  auto f07 = [&](const char* shown, bool opened) {
    return [&, shown, opened] {
      EXPECT_EQ(menuOpened, opened);
      EXPECT_EQ(chart->CellText(Index(doc, "F07"), kChartValueColumn), shown);
    };
  };
  // The tree: a view picked shows; a refusal keeps the view and F09 in it.
  ChartView viewBefore;
  auto pick = [&](const wxString& item) {
    viewBefore = chart->GetView();
    ASSERT_NO_FATAL_FAILURE(ClickTreeItem(item));
  };
  auto viewKept = [&] {
    EXPECT_EQ(chart->GetView().mode, viewBefore.mode);
    EXPECT_FALSE(chart->GetGrid()->IsRowHidden(Index(doc, "F09")));
    EXPECT_EQ(chart->GetCurrentRow(), Index(doc, "F09")) << "the code is current to be typed again";
  };
  const wxString groupH = "H" + platform::ui::LoadText(kTxtGroupSuffix);
  // Another window's tab: a second set, open behind this one.
  CPrmEditDoc* other = nullptr;
  auto openOther = [&] {
    const std::string path = files.file("other.FNC2");
    testsupport::WriteFile(path, start);
    other = dynamic_cast<CPrmEditDoc*>(shelltest::App().OpenDocumentFile(wxString::FromUTF8(path)));
    ASSERT_NE(other, nullptr);
    shelltest::Pump(300);
  };
  auto frameOf = [](CPrmEditDoc* d) { return d->GetFirstView()->GetFrame(); };
  auto clickWindowTab = [&](CPrmEditDoc* d) {
    wxPoint at;
    ASSERT_TRUE(shelltest::PumpUntil([&] { return (at = shelltest::WindowTabPoint(frameOf(d))).x >= 0; }))
        << "the window's tab is on the screen";
    wxUIActionSimulator hand;
    hand.MouseMove(at);
    shelltest::Pump(50);
    hand.MouseClick();
    shelltest::Pump(300);
  };
  auto inFront = [&](CPrmEditDoc* d) { return shelltest::MainFrame()->GetActiveChild() == frameOf(d); };
  auto closeOther = [&] {
    EXPECT_TRUE(inFront(doc)) << "this window is in front";
    Discard(other);
    EXPECT_TRUE(shelltest::App().GetDocManager()->CloseDocument(other, false));
    shelltest::Pump(100);
  };
  const std::vector<Route> routes = {
      {"Parameters > Write Changed Codes..., by mouse", kTaken,
       [&](shelltest::ModalScript& s) {
         s.Then(transfer);
         messages_->QueueAnswer(IDOK);
         byMouse(kCmdWriteChanged);
       },
       "2.5", {WriteConfirmText(kWriteChanged)}, true},
      {"Parameters > Write Codes Differing from Factory..., read back, by keys", kTaken,
       [&](shelltest::ModalScript& s) {
         view->SetWriteOption(1);
         s.Then(transfer);
         messages_->QueueAnswer(IDOK);
         byKeys('d');
       },
       "2.5", {WriteConfirmText(kWriteDifferFromFactory)}, true},
      {"Parameters > Write All Shown Codes..., by mouse", kTaken,
       [&](shelltest::ModalScript& s) {
         view->SetWriteOption(0);
         s.Then(transfer);
         messages_->QueueAnswer(IDOK);
         byMouse(kCmdWriteAllShown);
       },
       "2.5", {WriteConfirmText(kWriteAllShown)}, true},
      {"the page's Write to Drive... button", kTaken,
       [&](shelltest::ModalScript& s) {
         s.Then([](wxDialog* choice) {
            ClickMiddle(choice->FindWindow(kIdWriteChoiceChanged));
            ClickMiddle(choice->FindWindow(wxID_OK));
          }).Then(transfer);
         messages_->QueueAnswer(IDOK);
         ClickMiddle(chart->FindWindow(kIdChartWrite));
       },
       "2.5", {WriteConfirmText(kWriteChanged)}, true},
      {"Parameters > Read from Drive..., by mouse", kRead,
       [&](shelltest::ModalScript& s) {
         s.Then(ok).Then(transfer);
         byMouse(kCmdReadDrive);
       },
       "5.5", {}},
      {"the page's Read from Drive... button", kRead,
       [&](shelltest::ModalScript& s) {
         s.Then(ok).Then(transfer);
         ClickMiddle(chart->FindWindow(kIdChartRead));
       },
       "5.5", {}},
      {"Parameters > Compare with Drive, by keys", kTaken,
       [&](shelltest::ModalScript& s) {
         s.Then(transfer);
         byKeys('m');
       },
       "2.5", {}, false, true},
      {"the compare page's button", kTaken,
       [&](shelltest::ModalScript& s) {
         ASSERT_NO_FATAL_FAILURE(ClickTab(view->GetComparePage()));
         s.Then(transfer);
         ClickMiddle(view->GetComparePage()->GetOkCancel()->FindWindow(controls::kCtlOkCancelButton));
       },
       "2.5", {}, false, true},
      {"Parameters > Initialize Data, by mouse", kTaken, [&](shelltest::ModalScript&) { byMouse(kCmdInitializeData); },
       "0.0", {}},
      {"Parameters > Search..., by Ctrl+F", kTaken,
       [&](shelltest::ModalScript& s) {
         s.Then([](wxDialog* search) {
           shelltest::Control<wxTextCtrl>(search, kIdSearchText)->SetValue("Torque");
           ClickMiddle(search->FindWindow(wxID_OK));
         });
         PressKeys({{'f', wxMOD_CONTROL}});
       },
       "2.5", {}},
      {"the information page's tab", kTaken,
       [&](shelltest::ModalScript&) {
         ASSERT_NO_FATAL_FAILURE(ClickTab(view->GetPageSlot(kSlotModel)));
         ASSERT_NO_FATAL_FAILURE(ClickTab(chart));
       },
       "2.5", {}},
      {"a tuning page's tab", kTaken,
       [&](shelltest::ModalScript&) {
         ASSERT_NO_FATAL_FAILURE(ClickTab(view->GetPageSlot(kSlotTuning1)));
         ASSERT_NO_FATAL_FAILURE(ClickTab(chart));
       },
       "2.5", {}},
      {"Ctrl+Shift+F", kTaken,
       [&](shelltest::ModalScript& s) {
         s.Then([](wxDialog* prompt) { shelltest::ClickButton(prompt, wxID_CANCEL); });  // the access code
         PressKeys({{'F', wxMOD_CONTROL | wxMOD_SHIFT}});
       },
       "2.5", {}},
      {"Ctrl+Shift+L, a value out of range", kRefused,
       [&](shelltest::ModalScript&) { PressKeys({{'L', wxMOD_CONTROL | wxMOD_SHIFT}}); }, "0.0", {refused}},
      {"Edit > Undo, by mouse", kGivenUp, [&](shelltest::ModalScript&) { byMouse(wxID_UNDO); }, "0.0", {}},
      {"Ctrl+Z", kGivenUp, [&](shelltest::ModalScript&) { PressKeys({{'z', wxMOD_CONTROL}}); }, "0.0", {}},
      {"Parameters > Write Changed Codes..., a value out of range", kRefused,
       [&](shelltest::ModalScript&) { byMouse(kCmdWriteChanged); }, "0.0", {refused}},
      {"Parameters > Read from Drive..., a value out of range, by keys", kRefused,
       [&](shelltest::ModalScript&) { byKeys('r'); }, "0.0", {refused}},
      {"the information page's tab, a value out of range", kRefused,
       [&](shelltest::ModalScript&) {
         ASSERT_NO_FATAL_FAILURE(ClickTab(view->GetPageSlot(kSlotModel), false));
       },
       "0.0", {refused}},
      {"a right click on F07's row, then its factory setting", kTaken,
       [&](shelltest::ModalScript&) { rightClickF07(true); }, "2.5", {}, false, false, nullptr,
       [&] {
         f07("1.80", true)();
         const int row = Index(doc, "F07");
         EXPECT_EQ(chart->GetCurrentRow(), row);
         EXPECT_EQ(chart->GetGrid()->GetSelectedRowList(), std::vector<int>{row}) << "the highlight moved with it";
         EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() +
                                                                              "paramedit-right-click-row.png"));
       }},
      {"a right click on F07's row, a value out of range", kRefused,
       [&](shelltest::ModalScript&) { rightClickF07(false); }, "0.0", {refused}, false, false, nullptr,
       [&] {
         f07("2.50", false)();
         EXPECT_EQ(chart->GetCurrentRow(), Index(doc, "F09")) << "the code is current to be typed again";
       }},
      {"the tree's H codes", kTaken, [&](shelltest::ModalScript&) { pick(groupH); }, "2.5", {}, false, false,
       nullptr, [&] { EXPECT_EQ(chart->GetView().mode, kViewGroup); }},
      {"the tree's user list 1, a value out of range", kRefused,
       [&](shelltest::ModalScript&) { pick(platform::ui::LoadText(kTxtUserList1)); }, "0.0", {refused}, false, false,
       nullptr,
       [&] {
         viewKept();
         EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() +
                                                                              "paramedit-tree-pick-refused.png"));
       }},
      {"the tree's search results, a value out of range", kRefused,
       [&](shelltest::ModalScript&) { pick(platform::ui::LoadText(kTxtTreeSearch)); }, "0.0", {refused}, false,
       false, nullptr, viewKept},
      {"another window's tab", kTaken,
       [&](shelltest::ModalScript&) {
         ASSERT_NO_FATAL_FAILURE(clickWindowTab(other));
         EXPECT_TRUE(shelltest::PumpUntil([&] { return inFront(other); })) << "the other window came to the front";
         ASSERT_NO_FATAL_FAILURE(clickWindowTab(doc));
         ASSERT_TRUE(shelltest::PumpUntil([&] { return inFront(doc); }));
       },
       "2.5", {}, false, false, openOther, closeOther},
      {"another window's tab, a value out of range", kRefused,
       [&](shelltest::ModalScript&) { ASSERT_NO_FATAL_FAILURE(clickWindowTab(other)); }, "0.0", {refused}, false,
       false, openOther, closeOther},
  };
  int n = 0;
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    hubvox->SetCode(256, "F09", 55);
    const std::string name = "typed" + std::to_string(++n) + ".FNC2";
    if (route.prepare) {
      ASSERT_NO_FATAL_FAILURE(route.prepare());
    }
    ASSERT_NO_FATAL_FAILURE(OpenCopy(start, name));
    // The edit before: F08, confirmed.
    ASSERT_NO_FATAL_FAILURE(TypeInto("F08", "3\r"));
    ASSERT_NO_FATAL_FAILURE(TypeInto("F09", route.kind == kRefused ? "99" : "2.5"));
    ASSERT_TRUE(EditOpen()) << "the cell's editor holds the typed value";
    messages_->Clear();
    const size_t history = hubvox->History("station=256").size();
    {
      shelltest::ModalScript script;
      ASSERT_NO_FATAL_FAILURE(route.run(script));
      ASSERT_TRUE(shelltest::PumpUntil(
          [&] { return script.Done() && !doc->GetPrmDataSet()->IsTransferRunning(); }, 60000));
      shelltest::Pump(300);
    }
    if (n == 1) {
      EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                               testsupport::ArtifactFolder() + "paramedit-typed-value-written.png"));
    }
    EXPECT_EQ(messages_->TextIds(), route.told);
    EXPECT_FALSE(EditOpen());
    // The drive.
    EXPECT_EQ(WritesOf(*hubvox, 0, 9, history) > 0, route.written);
    EXPECT_EQ(hubvox->GetCode(256, "F09"), route.written ? 25 : 55);
    // The table.
    const int f09 = Index(doc, "F09");
    EXPECT_EQ(chart->CellText(f09, kChartValueColumn), route.table);
    if (route.kind != kRead) { EXPECT_EQ(chart->CellText(Index(doc, "F08"), kChartValueColumn), "3.00"); }
    // The comparison.
    if (route.compared) {
      CFncCompareListDlg* list = view->GetComparePage()->ExistingCompareList();
      ASSERT_NE(list, nullptr);
      const auto& rows = list->Session().Rows();
      auto row = std::find_if(rows.begin(), rows.end(), [](const CompareRow& r) { return r.name == "F09"; });
      ASSERT_NE(row, rows.end());
      EXPECT_EQ(row->source, "2.5");
      EXPECT_EQ(row->dest, "5.5");
      list->Hide();
      if (view->GetSheet()->GetActivePage() != chart) { ASSERT_NO_FATAL_FAILURE(ClickTab(chart)); }
    }
    EXPECT_EQ(view->GetSheet()->GetActivePage(), chart) << "the table's page is in front";
    if (route.check) {
      ASSERT_NO_FATAL_FAILURE(route.check());
    }
    // The file.
    ASSERT_TRUE(doc->IsModified());
    PressKeys({{'s', wxMOD_CONTROL}});
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->IsModified(); })) << "saved";
    const std::string saved = testsupport::ReadFile(doc->GetFilename().utf8_string());
    EXPECT_EQ(FileValue(saved, "F09"), route.table);
    if (route.kind != kRead) { EXPECT_EQ(FileValue(saved, "F08"), "3.00"); }
    ASSERT_NO_FATAL_FAILURE(CloseWindow());
  }
}

// An edit of a plain code (F07), of F03, of u97 (in the value dialog) and
// of u98, after which the table shows the same view, another view, the
// search or a user list when Undo comes (Ctrl+Z, or Edit > Undo by mouse,
// in turn): the undo gives back every code the edit changed, and Save then
// writes the file as it was before the edit, byte for byte. The set is one
// of 7.5 kW whose motor capacity P02 is 7.45, which u98 16 replaces. Once
// something else has changed what the edit changed (the information page's
// capacity), Undo is not offered and Ctrl+Z changes nothing.
TEST_F(ModelCodeRouteTest, AnUndoFromAnyViewGivesBackTheFileAsItWasBeforeTheEdit) {
  std::string start;
  {
    CPrmDataSet set(kParaSetTypeRavo);
    ASSERT_EQ(set.ReadFile(SampleFile()), 0);
    ASSERT_EQ(set.ChangeValue(srvPrd_Func_Get(&set.Set(), "u98"), 13), 0);
    ASSERT_EQ(set.ChangeValue(srvPrd_Func_Get(&set.Set(), "P02"), 7.45), 0);
    const std::string path = files.file("start.FNC2");
    ASSERT_EQ(set.WriteFile(path), 0);
    start = testsupport::ReadFile(path);
  }
  const wxString pCodes = "P" + platform::ui::LoadText(kTxtGroupSuffix);
  struct Edit {
    const char* code;
    std::function<void()> make;
  };
  const std::vector<Edit> edits = {
      {"F07", [&] { ASSERT_NO_FATAL_FAILURE(TypeInto("F07", "3.5\r")); }},
      {"F03", [&] { ASSERT_NO_FATAL_FAILURE(TypeInto("F03", "1800\r")); }},
      {"u97", [&] { ASSERT_NO_FATAL_FAILURE(TypeInValueDialog("u97", "0")); }},
      {"u98", [&] { ASSERT_NO_FATAL_FAILURE(TypeInto("u98", "16\r")); }},
  };
  struct Place {
    const char* name;
    std::function<void()> go;
  };
  const std::vector<Place> places = {
      {"the same view", [] {}},
      {"another view", [&] { ASSERT_NO_FATAL_FAILURE(ClickTreeItem(pCodes)); }},
      {"the search",
       [&] {
         shelltest::ModalScript script;
         script.Then([](wxDialog* search) {
           shelltest::Control<wxTextCtrl>(search, kIdSearchText)->SetValue("Motor");
           ClickMiddle(search->FindWindow(wxID_OK));
         });
         PressKeys({{'f', wxMOD_CONTROL}});
         ASSERT_TRUE(shelltest::PumpUntil([&] { return script.Done(); }));
         shelltest::Pump(200);
       }},
      {"a user list", [&] { ASSERT_NO_FATAL_FAILURE(ClickTreeItem(platform::ui::LoadText(kTxtUserList1))); }},
  };
  auto frame = [&] { return dynamic_cast<wxFrame*>(view->GetFrame()); };
  // Ctrl+Z where the keyboard is now: the tree after a click on a view.
  auto ctrlZ = [] {
    wxUIActionSimulator().Char('z', wxMOD_CONTROL);
    shelltest::Pump(300);
  };
  int n = 0;
  for (const Edit& edit : edits)
    for (const Place& place : places) {
      SCOPED_TRACE(std::string(edit.code) + ", " + place.name);
      ASSERT_NO_FATAL_FAILURE(OpenCopy(start, "undo" + std::to_string(++n) + ".FNC2"));
      const std::vector<std::string> before = Shown(edit.code), p02 = Shown("P02");
      ASSERT_FALSE(MenuItemEnabled(frame(), wxID_UNDO)) << "nothing to undo yet";
      ASSERT_NO_FATAL_FAILURE(edit.make());
      ASSERT_NE(Shown(edit.code)[0], before[0]) << "edited";
      ASSERT_NO_FATAL_FAILURE(place.go());
      if (n == 8) {
        EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                                 testsupport::ArtifactFolder() + "paramedit-undo-another-view.png"));
      }
      messages_->Clear();
      ASSERT_TRUE(MenuItemEnabled(frame(), wxID_UNDO));
      if (n % 2) ctrlZ();
      else shelltest::ClickMenuItem(frame(), wxID_UNDO);
      shelltest::Pump(300);
      EXPECT_TRUE(messages_->TextIds().empty());
      EXPECT_FALSE(MenuItemEnabled(frame(), wxID_UNDO)) << "one level, used";
      EXPECT_EQ(Shown(edit.code), before);
      EXPECT_EQ(Shown("P02"), p02);
      PressKeys({{'s', wxMOD_CONTROL}});
      ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->IsModified(); })) << "saved";
      EXPECT_TRUE(testsupport::ReadFile(doc->GetFilename().utf8_string()) == start)
          << "the file as before the edit\n" << FileLine(testsupport::ReadFile(doc->GetFilename().utf8_string()), "P02");
      ASSERT_NO_FATAL_FAILURE(CloseWindow());
    }

  // The capacity changed again on the information page after the edit:
  // what the undo would give back is no longer what the edit left.
  ASSERT_NO_FATAL_FAILURE(OpenCopy(start, "overtaken.FNC2"));
  ASSERT_NO_FATAL_FAILURE(TypeInto("u98", "16\r"));
  ASSERT_TRUE(MenuItemEnabled(frame(), wxID_UNDO));
  ASSERT_NO_FATAL_FAILURE(ClickTab(view->GetPageSlot(kSlotModel)));
  messages_->QueueAnswer(IDOK);
  ASSERT_NO_FATAL_FAILURE(ChooseInList(kIdInfoCapacity, "11kW"));
  ASSERT_NO_FATAL_FAILURE(ClickTab(chart));
  const std::vector<std::string> u98 = Shown("u98"), p02 = Shown("P02");
  EXPECT_FALSE(MenuItemEnabled(frame(), wxID_UNDO));
  PressKeys({{'z', wxMOD_CONTROL}});
  EXPECT_EQ(Shown("u98"), u98);
  EXPECT_EQ(Shown("P02"), p02);
  ASSERT_NO_FATAL_FAILURE(CloseWindow());
}

// Message boxes as the user meets them: while one is up the toolkit runs a
// loop of its own, in which events already queued, keys and timers come.
// They answer and are recorded as the test's scripted messages; inside the
// first box's loop runs `during`, what a user or a timer gives meanwhile.
class MessagesThatWait {
 public:
  MessagesThatWait(CScriptedMessageService& record, std::function<void()> during)
      : m_previous(SetMessageService(std::make_unique<Boxes>(record, std::move(during)))) {}
  ~MessagesThatWait() { SetMessageService(std::move(m_previous)); }

 private:
  class Boxes : public CMessageService {
   public:
    Boxes(CScriptedMessageService& record, std::function<void()> during)
        : m_record(record), m_during(std::move(during)) {}
    int ShowMessage(const MessageRequest& request) override {
      const int answer = m_record.ShowMessage(request);
      wxGUIEventLoop loop;
      wxTimer timer;
      int ticks = 0;
      timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (++ticks == 1 && m_during) std::exchange(m_during, nullptr)();
        if (ticks >= 5) loop.Exit();
      });
      timer.Start(150);
      loop.Run();
      return answer;
    }
    std::string ChooseFile(const FileRequest& request) override { return m_record.ChooseFile(request); }

   private:
    CScriptedMessageService& m_record;
    std::function<void()> m_during;
  };
  std::unique_ptr<CMessageService> m_previous;
};

// F09's cell holds 99, beyond its limits and not confirmed, when the window
// is closed (by its Close button, by its frame's close, by Ctrl+W) or the
// value is confirmed; while the refusal is told, another command comes (a
// close by key or from the frame, the main window's close, a write or a
// close that a timer or the click itself queued). Nothing runs under the
// refusal: it is told once, no question or transfer follows, and the
// window stays with its file and the drive as they were, the code current
// to be typed again.
TEST_F(ModelCodeRouteTest, WhileARefusedValueIsToldNoCloseOrOtherCommandRunsAndTheWindowStays) {
  const std::string start = SampleAt(13);
  auto frame = [&] { return dynamic_cast<wxFrame*>(view->GetFrame()); };
  auto closeButton = [&] { ClickMiddle(view->GetSheet()->GetButton(kViewButtonSlots - 1)); };
  auto key = [](int code, int modifiers) {
    return [code, modifiers] { wxUIActionSimulator().Char(code, modifiers); };
  };
  struct Route {
    const char* name;
    std::function<void()> end;     // what ends the edit
    std::function<void()> during;  // what comes while the refusal is told
  };
  const std::vector<Route> routes = {
      {"the Close button", closeButton, nullptr},
      {"the Close button, then Ctrl+W", closeButton, key('w', wxMOD_CONTROL)},
      {"the window's close", [&] { frame()->Close(); }, nullptr},
      {"the window's close, then the window's close", [&] { frame()->Close(); }, [&] { frame()->Close(); }},
      {"Ctrl+W, then the main window's close", [&] { PressKeys({{'w', wxMOD_CONTROL}}); },
       [] { shelltest::MainFrame()->Close(); }},
      {"Return, then File > Close queued", [&] { PressKeys({{WXK_RETURN, wxMOD_NONE}}); },
       [&] { shelltest::PostCommand(frame(), wxID_CLOSE); }},
      {"Return, then Parameters > Write Changed Codes... queued", [&] { PressKeys({{WXK_RETURN, wxMOD_NONE}}); },
       [&] { shelltest::PostCommand(frame(), kCmdWriteChanged); }},
      {"Return, then Ctrl+S", [&] { PressKeys({{WXK_RETURN, wxMOD_NONE}}); }, key('s', wxMOD_CONTROL)},
  };
  int n = 0;
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    hubvox->SetCode(256, "F09", 55);
    const std::string name = "refused" + std::to_string(++n) + ".FNC2";
    ASSERT_NO_FATAL_FAILURE(OpenCopy(start, name));
    ASSERT_NO_FATAL_FAILURE(TypeInto("F09", "99"));
    ASSERT_TRUE(EditOpen()) << "the cell's editor holds the typed value";
    messages_->Clear();
    const size_t history = hubvox->History("station=256").size();
    {
      shelltest::ModalScript script;  // no step: a question that opens is a fault
      MessagesThatWait boxes(*messages_, route.during);
      route.end();
      shelltest::Pump(1500);
      EXPECT_EQ(script.Opened(), 0) << "no question came";
    }
    EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtValueRefused});
    const auto docs = shelltest::App().GetDocManager()->GetDocumentsVector();
    ASSERT_NE(std::find(docs.begin(), docs.end(), doc), docs.end()) << "the window stays";
    EXPECT_FALSE(EditOpen());
    EXPECT_EQ(chart->CellText(Index(doc, "F09"), kChartValueColumn), "0.0");
    EXPECT_EQ(chart->GetCurrentRow(), Index(doc, "F09")) << "the code is current to be typed again";
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(WritesOf(*hubvox, 0, 9, history), 0) << "nothing went to the drive";
    EXPECT_EQ(hubvox->GetCode(256, "F09"), 55);
    EXPECT_TRUE(testsupport::ReadFile(doc->GetFilename().utf8_string()) == start) << "the file as it was";
    // The window goes on: the value typed again is taken.
    ASSERT_NO_FATAL_FAILURE(TypeInto("F09", "2.5\r"));
    EXPECT_EQ(chart->CellText(Index(doc, "F09"), kChartValueColumn), "2.5");
    ASSERT_NO_FATAL_FAILURE(CloseWindow());
  }
}
// The comparison window's Compare again while F09's cell holds a value
// typed and not confirmed, the drive holding 5.5: 2.5 is compared as Return
// takes it; 99, beyond F09's limits, is told at once and nothing is
// compared, the last comparison and the line that counts its rows staying.
TEST_F(ModelCodeRouteTest, CompareAgainTakesTheTypedValueFirstOrTellsItsRefusalAndComparesNothing) {
  hubvox->SetCode(256, "F09", 55);
  ASSERT_NO_FATAL_FAILURE(OpenCopy(SampleAt(13), "again.FNC2"));
  ASSERT_NO_FATAL_FAILURE(ClickTab(view->GetComparePage()));
  {
    shelltest::ModalScript script;
    script.Then([](wxDialog*) {});  // the progress window ends itself
    ClickMiddle(view->GetComparePage()->GetOkCancel()->FindWindow(controls::kCtlOkCancelButton));
    ASSERT_TRUE(shelltest::PumpUntil(
        [&] { return script.Done() && !doc->GetPrmDataSet()->IsTransferRunning(); }, 60000));
  }
  CFncCompareListDlg* list = view->GetComparePage()->ExistingCompareList();
  ASSERT_NE(list, nullptr);
  // Beside the main window, where it covers none of the table's cells.
  list->Move(shelltest::MainFrame()->GetScreenRect().GetRight() + 20, 40);
  auto f09 = [&] {
    const auto& rows = list->Session().Rows();
    auto row = std::find_if(rows.begin(), rows.end(), [](const CompareRow& r) { return r.name == "F09"; });
    return row == rows.end() ? std::string("-") : row->source + " / " + row->dest;
  };
  ASSERT_EQ(f09(), "0.0 / 5.5");
  ASSERT_NO_FATAL_FAILURE(ClickTab(chart));

  enum class Run { kCompared, kRefused };
  struct Case {
    const char* name;
    const char* typed;
    Run run;
    const char* listed;  // F09 in the comparison afterwards
  };
  const Case cases[] = {
      {"99 typed, beyond the limits", "99", Run::kRefused, "0.0 / 5.5"},
      {"2.5 typed", "2.5", Run::kCompared, "2.5 / 5.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CompareRow> rowsBefore = list->Session().Rows();
    const wxString lineBefore = list->GetStatusText();
    ASSERT_NO_FATAL_FAILURE(TypeInto("F09", c.typed));
    ASSERT_TRUE(EditOpen()) << "the cell's editor holds the typed value";
    messages_->Clear();
    {
      // A refusal's box runs its loop while the click on Compare again
      // that ended the edit is still on its way.
      MessagesThatWait boxes(*messages_, nullptr);
      shelltest::ModalScript script;
      if (c.run == Run::kCompared) script.Then([](wxDialog*) {});
      // The pointer goes to the button and clicks at once, as a hand does:
      // the table's edit ends as the other window takes the keyboard.
      wxWindow* again = list->FindWindow(kIdCompareListAgain);
      wxUIActionSimulator hand;
      hand.MouseMove(again->ClientToScreen(wxPoint(again->GetClientSize().x / 2, again->GetClientSize().y / 2)));
      hand.MouseClick();
      ASSERT_TRUE(shelltest::PumpUntil(
          [&] { return script.Done() && !doc->GetPrmDataSet()->IsTransferRunning(); }, 60000));
      shelltest::Pump(300);
    }
    EXPECT_FALSE(EditOpen());
    EXPECT_EQ(f09(), c.listed);
    if (c.run == Run::kCompared) {
      EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
      EXPECT_EQ(list->GetStatusText(), wxString::FromUTF8(list->Session().ResultText()));
      continue;
    }
    EXPECT_EQ(list->GetStatusText(), lineBefore) << "the line counts the rows shown";
    EXPECT_EQ(list->Session().Rows().size(), rowsBefore.size());
    EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtValueRefused})
        << "told at once: " << messages_->Messages().back().request.text;
    EXPECT_EQ(chart->CellText(Index(doc, "F09"), kChartValueColumn), "0.0");
  }
  list->Hide();
  ASSERT_NO_FATAL_FAILURE(CloseWindow());
}
// The user lists name their codes by line, and the drive lists a code the
// file lacks (E10): after Parameters > Read from Drive... the codes of the
// lists lie on other lines than in the file. List 1 (the file's own entry,
// F07 before E10, P03 and u98 after it) lists the same codes after the
// read, and again after Save and opening the file.
TEST_F(ModelCodeRouteTest, TheUserListsListTheSameCodesAfterTheSetIsReadFromTheDrive) {
  ASSERT_NO_FATAL_FAILURE(OpenCopy(SampleAt(13), "lists.FNC2"));
  ASSERT_GT(Index(doc, "E20"), 0);
  ASSERT_LE(Index(doc, "E10"), 0) << "the file lacks the drive's E10";
  for (const char* code : {"F07", "P03", "u98"}) {
    ASSERT_NO_FATAL_FAILURE(ClickCell(code));
    wxCommandEvent add(wxEVT_MENU, kCmdAddToList1);  // as the table's context menu gives it
    chart->GetEventHandler()->ProcessEvent(add);
    // Past the toolkit's double-click time: the next code may come to lie
    // under the pointer, and a second click there opens the value dialog.
    shelltest::Pump(600);
  }
  const wxString list1 = platform::ui::LoadText(kTxtUserList1);
  auto listed = [&] {
    std::vector<std::string> names;
    for (int row : chart->ShownRows()) names.push_back(chart->CellText(row, 2).utf8_string());
    return names;
  };
  ASSERT_NO_FATAL_FAILURE(ClickTreeItem(list1));
  const std::vector<std::string> before = listed();
  ASSERT_EQ(before.size(), 4u) << testing::PrintToString(before);

  {
    shelltest::ModalScript script;
    script.Then([](wxDialog* d) { ClickMiddle(d->FindWindow(wxID_OK)); }).Then([](wxDialog*) {});
    ASSERT_TRUE(MenuItemEnabled(view->GetFrame(), platform::ui::ToWxId(kCmdReadDrive)));
    shelltest::ClickMenuItem(dynamic_cast<wxFrame*>(view->GetFrame()), platform::ui::ToWxId(kCmdReadDrive));
    ASSERT_TRUE(shelltest::PumpUntil(
        [&] { return script.Done() && !doc->GetPrmDataSet()->IsTransferRunning(); }, 60000));
    shelltest::Pump(300);
  }
  ASSERT_GT(Index(doc, "E10"), 0) << "the set holds the drive's codes";
  EXPECT_EQ(listed(), before) << "the list still shown";
  ASSERT_NO_FATAL_FAILURE(ClickTreeItem(list1));
  EXPECT_EQ(listed(), before);

  PressKeys({{'s', wxMOD_CONTROL}});
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->IsModified(); })) << "saved";
  const std::string path = doc->GetFilename().utf8_string();
  ASSERT_NO_FATAL_FAILURE(CloseWindow());
  doc = dynamic_cast<CPrmEditDoc*>(shelltest::App().OpenDocumentFile(wxString::FromUTF8(path)));
  ASSERT_NE(doc, nullptr);
  ASSERT_NO_FATAL_FAILURE(TakeWindow());
  ASSERT_NO_FATAL_FAILURE(ClickTreeItem(list1));
  EXPECT_EQ(listed(), before) << "the file opened again";
  ASSERT_NO_FATAL_FAILURE(CloseWindow());
}
}  // namespace
}  // namespace paramtest
