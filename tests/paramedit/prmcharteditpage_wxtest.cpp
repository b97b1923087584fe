// The function-code table page on the sample file: its views, value
// editing, undo and the factory-setting command.
#include <gtest/gtest.h>

#include "paramedit/core/paramids.h"
#include "paramedit/prmcharteditpage.h"
#include "paramwindowtest.h"
#include "parvio.h"
#include "shell/mainframe.h"
#include "wxresources.h"

namespace paramtest {
namespace {

using namespace paramedit;

class ChartPageTest : public ParamWindowTest {
 protected:
  void SetUp() override {
    ParamWindowTest::SetUp();
    doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return view->IsPlaced(); }));
    chart = view->GetChartPage();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->IsLoaded());
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !chart->ShownRows().empty(); }));
  }
  std::vector<std::string> ShownNames() {
    std::vector<std::string> names;
    for (int row : chart->ShownRows()) names.push_back(doc->GetEntry(row)->name);
    return names;
  }
  // Types text into the value cell of a code, as the in-place editor does.
  void Type(const char* code, const wxString& text) {
    const int row = Index(doc, code);
    bool cancel = false;
    chart->GetGrid()->onBeforeEdit(row, kChartValueColumn, &cancel);
    ASSERT_FALSE(cancel) << code;
    chart->SetCellText(row, kChartValueColumn, text);
    chart->GetGrid()->onAfterEdit(row, kChartValueColumn);
  }
  CPrmEditDoc* doc = nullptr;
  CPrmEditView* view = nullptr;
  CPrmChartEditPage* chart = nullptr;
};

TEST_F(ChartPageTest, TheTableShowsTheSampleDrivesCodes) {
  const int f07 = Index(doc, "F07");
  EXPECT_EQ(chart->CellText(f07, 2), "F07");
  EXPECT_EQ(chart->CellText(f07, kChartValueColumn), "2.50");
  EXPECT_EQ(chart->CellText(f07, kChartFactoryColumn), "1.80");
  EXPECT_EQ(chart->CellText(f07, 1), "*");
  EXPECT_EQ(chart->CellColor(f07, kChartValueColumn), kColorUnchanged);
  const wxRect grid = chart->GetGrid()->GetRect();
  EXPECT_GT(grid.width, 300) << "the table fills the page beside the tree";
  EXPECT_GT(grid.height, 150);
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                           testsupport::ArtifactFolder() + "paramedit-chart.png"));
}

}  // namespace
}  // namespace paramtest
