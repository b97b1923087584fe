// The grid control: fixed cells, current cell, columns, check boxes and the
// edit events, as the lists and tables drive them.
#include "flexgrid.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

#include <map>

#include "shelltest.h"

namespace {

using platform::ui::CellCheck;
using platform::ui::FlexGrid;

// The frame is shown so the grid has a real window to lay out and draw in. The grid is a child of
// the frame, so destroying the frame in the destructor also takes the grid.
class FlexGridTest : public ::testing::Test {
 protected:
  FlexGridTest() : frame_(new wxFrame(nullptr, wxID_ANY, "grid")), grid_(new FlexGrid(frame_, wxID_ANY)) {
    frame_->Show();
  }
  ~FlexGridTest() override { frame_->Destroy(); }

  wxFrame* frame_;
  FlexGrid* grid_;
};

TEST_F(FlexGridTest, FixedCellsAreHeadingsAndDataCellsFollow) {
  // Splitting at '|' gives four pieces, the first one empty, so there are 4 columns. "<Name      "
  // becomes the heading "Name" once the leading alignment character and the trailing spaces are
  // removed.
  grid_->SetFormatString("|^No.|<Name      |>Value");
  grid_->SetRows(4);
  EXPECT_EQ(grid_->GetCols(), 4);
  EXPECT_EQ(grid_->GetRows(), 4);
  EXPECT_EQ(grid_->GetTextMatrix(0, 2), "Name") << "headings are trimmed";
  grid_->SetTextMatrix(0, 0, "corner");
  grid_->SetTextMatrix(2, 0, "row 2");
  grid_->SetTextMatrix(2, 3, "42");
  EXPECT_EQ(grid_->GetTextMatrix(0, 0), "corner");
  EXPECT_EQ(grid_->GetTextMatrix(2, 0), "row 2");
  EXPECT_EQ(grid_->GetTextMatrix(2, 3), "42");
  // Reads outside the grid return an empty string, and the write on the next line is ignored
  // without error.
  EXPECT_EQ(grid_->GetTextMatrix(9, 9), "") << "outside the grid";
  grid_->SetTextMatrix(9, 9, "ignored");

  grid_->SetRow(3);
  grid_->SetCol(2);
  grid_->SetText("current");
  EXPECT_EQ(grid_->GetRow(), 3);
  EXPECT_EQ(grid_->GetTextMatrix(3, 2), "current");
  grid_->SetRow(0);  // a fixed row cannot be current
  EXPECT_EQ(grid_->GetRow(), 3);

  // ClearTexts empties the data cells but keeps the headings in the fixed row.
  grid_->ClearTexts();
  EXPECT_EQ(grid_->GetTextMatrix(2, 3), "");
  EXPECT_EQ(grid_->GetTextMatrix(0, 2), "Name");

  // With no fixed rows, the row count stays the same and row 0 becomes an ordinary data cell that
  // can be written.
  grid_->SetFixedRows(0);
  EXPECT_EQ(grid_->GetRows(), 4);
  grid_->SetTextMatrix(0, 1, "data");
  EXPECT_EQ(grid_->GetTextMatrix(0, 1), "data");
}

TEST_F(FlexGridTest, ColumnsAndRowsCanBeSizedAndHidden) {
  grid_->SetCols(3);
  grid_->SetRows(5);
  // 1440 twips make one inch, so the column ends up DPI pixels wide. The width set for column 2
  // shows up as GetColSize(1) in the underlying grid.
  grid_->SetColWidthTwips(2, 1440);
  int dpi = grid_->GetDPI().x;
  EXPECT_EQ(grid_->GetColSize(1), dpi) << "an inch";
  // Converting back to twips may be off by up to one pixel's worth. At 96 dpi the tolerance is
  // 1440/96 + 1 = 16 twips.
  EXPECT_NEAR(grid_->GetColWidthTwips(2), 1440, 1440 / dpi + 1);
  grid_->SetRowHidden(2, true);
  grid_->SetColHidden(1, true);
  EXPECT_TRUE(grid_->IsRowHidden(2));
  EXPECT_TRUE(grid_->IsColHidden(1));
  EXPECT_FALSE(grid_->IsRowHidden(3));
  grid_->SetRowHidden(2, false);
  EXPECT_FALSE(grid_->IsRowHidden(2));
  // Two calls with false are undone by one call with true and leave the grid unfrozen, so these
  // calls do not nest.
  grid_->SetRedraw(false);
  grid_->SetRedraw(false);
  EXPECT_FALSE(grid_->GetRedraw());
  grid_->SetRedraw(true);
  EXPECT_TRUE(grid_->GetRedraw());
  EXPECT_FALSE(grid_->IsFrozen());
}

TEST_F(FlexGridTest, CheckBoxesToggleThroughTheEditEvents) {
  grid_->SetCols(3);
  grid_->SetRows(4);
  grid_->SetCellChecked(2, 1, CellCheck::kUnchecked);
  grid_->SetCellChecked(0, 1, CellCheck::kChecked);  // fixed cells carry none
  EXPECT_EQ(grid_->GetCellChecked(0, 1), CellCheck::kNone);
  std::vector<std::pair<int, int>> edited;
  bool refuse = true;
  // Setting *cancel to true refuses the edit. The check stays as it was, ToggleCheck returns false
  // and onAfterEdit is not called.
  grid_->onBeforeEdit = [&](int, int, bool* cancel) { *cancel = refuse; };
  grid_->onAfterEdit = [&](int row, int col) { edited.emplace_back(row, col); };
  EXPECT_FALSE(grid_->ToggleCheck(2, 1));
  EXPECT_EQ(grid_->GetCellChecked(2, 1), CellCheck::kUnchecked);
  refuse = false;
  EXPECT_TRUE(grid_->ToggleCheck(2, 1));
  EXPECT_EQ(grid_->GetCellChecked(2, 1), CellCheck::kChecked);
  EXPECT_FALSE(grid_->ToggleCheck(3, 1)) << "no check box";
  // Only the accepted toggle reaches onAfterEdit. The refused toggle and the toggle on a cell with
  // no check box add nothing.
  EXPECT_EQ(edited, (std::vector<std::pair<int, int>>{{2, 1}}));
  // Fewer rows drop the check boxes of the rows that went.
  grid_->SetRows(2);
  grid_->SetRows(4);
  EXPECT_EQ(grid_->GetCellChecked(2, 1), CellCheck::kNone);
}

}  // namespace

namespace {

// Cells computed from their place; counts the cells the grid asked for.
class CountingSource : public platform::ui::FlexGridSource {
 public:
  // The method is const, so the call count is mutable. An edited cell returns the typed text, and
  // any other cell returns "row:col", for example "1200:2".
  wxString CellText(int row, int col) const override {
    ++asked;
    auto it = edited.find({row, col});
    return it != edited.end() ? it->second : wxString::Format("%d:%d", row, col);
  }
  // The source's row 2, column 1 is the underlying table's cell (1, 0), and the test expects it
  // drawn in wxRED. That means 0x0000FF arrives as red.
  uint32_t CellColor(int row, int col) const override { return row == 2 && col == 1 ? 0x0000FF : kDefaultColor; }
  void SetCellText(int row, int col, const wxString& text) override { edited[{row, col}] = text; }
  mutable int asked = 0;
  std::map<std::pair<int, int>, wxString> edited;
};

TEST_F(FlexGridTest, VirtualModeAsksTheSourceForTheCellsItShows) {
  CountingSource source;
  grid_->SetFormatString("|<Code|>Value");
  grid_->SetSource(&source);
  // 1501 rows are one heading row plus 1,500 data rows. Headings still come from the format string
  // rather than the source.
  grid_->SetRows(1501);
  EXPECT_EQ(grid_->GetRows(), 1501);
  EXPECT_EQ(grid_->GetTextMatrix(0, 2), "Value") << "headings stay the grid's";
  EXPECT_EQ(grid_->GetTextMatrix(1200, 2), "1200:2");
  // In virtual mode a write goes to the source's SetCellText, and the next read returns it through
  // CellText.
  grid_->SetTextMatrix(3, 1, "typed");
  EXPECT_EQ(source.edited.at({3, 1}), "typed");
  EXPECT_EQ(grid_->GetTextMatrix(3, 1), "typed");
  // The cell is drawn in the source's colour; the cell's own attribute,
  // which the grid changes (its editor, say), stays the grid's.
  auto drawn = [&] { return wxGridCellAttrPtr(grid_->GetTable()->GetAttr(1, 0, wxGridCellAttr::Any)); };
  EXPECT_EQ(drawn()->GetTextColour(), *wxRED);
  grid_->SetCellEditor(1, 0, new wxGridCellChoiceEditor(wxArrayString{}));
  EXPECT_TRUE(drawn()->HasEditor());
  EXPECT_EQ(drawn()->GetTextColour(), *wxRED);
  // Drawing asks for the visible cells only, not for all 1,500 rows.
  source.asked = 0;
  grid_->RefreshCells();
  grid_->Update();
  shelltest::Pump(50);
  EXPECT_LT(source.asked, 1000);
  // Hiding rows and shrinking the row count still work while a source is set.
  grid_->SetRowHidden(5, true);
  EXPECT_TRUE(grid_->IsRowHidden(5));
  grid_->SetRows(10);
  EXPECT_EQ(grid_->GetRows(), 10);
}


// A grid on a page that scrolls: the wheel over the grid scrolls the grid
// while it has rows to scroll that way and the page once it has none.
TEST(FlexGridWheelTest, TheGridTakesTheWheelWhileItCanScrollAndThePageAfter) {
  // rows is the grid size, gridAtEnd scrolls the grid to its bottom first, and gridMoves says
  // whether the grid, rather than the page, should take the wheel.
  struct Case {
    int rows;
    bool gridAtEnd;
    bool gridMoves;
  };
  // 3 rows leave nothing to scroll, so the page moves. 60 rows starting at the top move the grid.
  // 60 rows already at the end move the page again.
  for (const Case c : {Case{3, false, false}, Case{60, false, true}, Case{60, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows" << (c.gridAtEnd ? ", the grid at its end" : ""));
    // Each case builds its own frame and page and destroys them at the end. The pump afterwards
    // lets that destruction finish before the next case starts.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "wheel", wxDefaultPosition, wxSize(400, 300));
    auto* page = new wxScrolledWindow(frame, wxID_ANY);
    page->SetScrollRate(10, 10);
    // The virtual height of 2000 is far beyond the 300-pixel frame, so the page always has room to
    // scroll.
    page->SetVirtualSize(380, 2000);
    auto* grid = new FlexGrid(page, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    grid->SetRows(c.rows);
    frame->Show();
    shelltest::Pump(300);
    // Scrolling to the full vertical range puts the grid at its end before the wheel turns.
    if (c.gridAtEnd) grid->Scroll(0, grid->GetScrollRange(wxVERTICAL));
    shelltest::Pump(50);
    int gridBefore = 0, pageBefore = 0, unused = 0;
    grid->GetViewStart(&unused, &gridBefore);
    page->GetViewStart(&unused, &pageBefore);
    shelltest::TurnWheel(grid->GetGridWindow(), 20, 20, 2);
    int gridAfter = 0, pageAfter = 0;
    grid->GetViewStart(&unused, &gridAfter);
    page->GetViewStart(&unused, &pageAfter);
    // Exactly one of the two view starts must grow: the grid's when it still has rows to scroll,
    // and the page's otherwise.
    EXPECT_EQ(gridAfter > gridBefore, c.gridMoves) << "grid from " << gridBefore << " to " << gridAfter;
    EXPECT_EQ(pageAfter > pageBefore, !c.gridMoves) << "page from " << pageBefore << " to " << pageAfter;
    frame->Destroy();
    shelltest::Pump(50);
  }
}

}  // namespace
