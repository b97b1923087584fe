// The parameter window driven by keys pressed through the display: a list
// code chosen with F2, Down and Return, Ctrl+Z and Ctrl+S through the menu
// bar's accelerators. Keys go to the window that has the display's
// keyboard, which a parallel run's other test programs would take now and
// then; so these tests run each on a display of their own (see
// CMakeLists.txt) and skip where that is not so.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <cstdlib>

#include "paramedit/core/chartmodel.h"
#include "paramedit/core/drivechecks.h"
#include "paramedit/core/paramids.h"
#include "paramedit/prmcharteditpage.h"
#include "paramwindowtest.h"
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
    simulator.MouseMove(grid->GetScreenRect().GetPosition() + wxPoint(4, 4));
    grid->SetFocus();
    shelltest::Pump(100);
    for (const auto& [code, modifiers] : keys) {
      simulator.Char(code, modifiers);
      shelltest::Pump(150);
    }
  }
  void MakeCurrent(const char* code) {
    const int row = Index(doc, code);
    chart->GetGrid()->SetRow(row);
    chart->GetGrid()->SetCol(kChartValueColumn);
    chart->GetGrid()->MakeCellVisible(row - 1, kChartValueColumn - 1);
    shelltest::Pump(50);
  }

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

}  // namespace
}  // namespace paramtest
