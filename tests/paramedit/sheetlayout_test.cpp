/*
 * Checks the sheet's layout, printing and station-list helpers against exact numbers: where the
 * row under the tabs and the tabs themselves go, the smallest view size, right-to-left button
 * packing, lines and pages for a printout, and station-list texts. The station-list test writes a
 * connection file, reads it with CConnectedSetData, and only then builds the list from the data it
 * read.
 */
#include "paramedit/core/sheetlayout.h"

#include <gtest/gtest.h>

#include "parvio/connectedset.h"
#include "testsupport.h"

namespace paramedit {
namespace {

TEST(LayoutSheet, PlacesRowTabsAndPageForTheSheetSize) {
  // The row is packed from the right edge, 600 - 8 = 592: the 60-wide button ends there (532). The
  // 130-wide list ends 8 to its left (394 to 524). The 50-wide label does the same (336 to 386).
  SheetPlacement p = LayoutSheet(600, 400, SheetRow{60, 130, 50});
  EXPECT_EQ(p.button, (Rect{532, 372, 592, 392}));
  EXPECT_EQ(p.combo, (Rect{394, 372, 524, 392}));
  EXPECT_EQ(p.label, (Rect{336, 376, 386, 396}));
  EXPECT_EQ(p.tab, (Rect{8, 8, 592, 364}));
  EXPECT_EQ(p.page, (Rect{12, 29, 588, 360}));

  // Without a button the list takes the button's place.
  p = LayoutSheet(600, 400, SheetRow{0, 130, 50});
  // With no button, the list ends at the right edge: 592 - 130 = 462.
  EXPECT_EQ(p.combo, (Rect{462, 372, 592, 392}));
}

TEST(LayoutSheet, AViewBelowTheMinimumIsLaidOutAtTheMinimum) {
  // Width and height are clamped on their own: 120 rises to 300 and 80 to 150, while a width of
  // 800 stays.
  EXPECT_EQ(ClampViewSize({120, 80}), (Size{300, 150}));
  EXPECT_EQ(ClampViewSize({800, 90}), (Size{800, 150}));
  EXPECT_EQ(ClampViewSize({640, 480}), (Size{640, 480}));
}

TEST(ButtonRowPacker, PacksFromTheRightBelowTheTabs) {
  ButtonRowPacker row;
  EXPECT_FALSE(row.Started());
  row.Start(592, 364);
  // A requested width of 43 gives a 50-wide button, and the next item ends 10 to its left, at 532.
  EXPECT_EQ(row.AddButton(43), (Rect{542, 371, 592, 391}));
  EXPECT_EQ(row.NextRight(), 532);
  EXPECT_EQ(row.AddButton(-1), (Rect{412, 371, 532, 391}));  // no device context: 120
  EXPECT_EQ(row.AddStationCombo(), (Rect{272, 371, 402, 891}));
  EXPECT_EQ(row.AddStationLabel(48, 15), (Rect{224, 375, 272, 390}));
  EXPECT_EQ(row.AddStationLabel(-1, 15), (Rect{142, 375, 272, 375}));
}

TEST(Printing, LinesPerPageAndPages) {
  EXPECT_EQ(LinesPerPage(287.0), 54);
  EXPECT_EQ(LinesPerPage(297.0), 57);
  EXPECT_EQ(PageCount(100, 8, 54), 2);
  // The same 100 lines need a third page when only 50 lines fit on each page.
  EXPECT_EQ(PageCount(100, 8, 50), 3);
  EXPECT_EQ(PageCount(46, 8, 54), 1);
}

TEST(StationList, EntryTextsAndTheirConnectionNumbers) {
  EXPECT_EQ(StationEntryText(7, "SIM", "Lift A"), "No. 7[SIM] Lift A");
  // The connection number is right-aligned in two places and the station in three.
  EXPECT_EQ(StationEntryText(12, "5", "B"), "No.12[  5] B");
  EXPECT_EQ(ConnectionOfEntry("No. 7[SIM] Lift A"), 7);
  EXPECT_EQ(ConnectionOfEntry("No.32[255] x"), 32);
  EXPECT_EQ(ConnectionOfEntry("Lift"), 0);
}

TEST(StationList, ListsConnectionsInUseWithAStationAndSelectsTheCurrent) {
  testsupport::TempDir dir;
  auto write = [&](int current) {
    // Only rows in use with a nonzero station are listed (rows 1 and 4). The second SETTING field
    // is the current connection.
    std::string text = "INV:RQ-NET FLAG:CONNECTED SETTING:0001," + std::to_string(current) +
                       ",0,0,0\r\nNo,Use,Station,Station 2,Flag,Name,State\r\n"
                       "1,1,256,0,0,Simulator,0\r\n2,0,5,0,0,Unused,0\r\n3,1,0,0,0,No station,0\r\n"
                       "4,1,12,0,0,Lift 4,0\r\n";
    for (int i = 5; i <= 32; ++i) text += std::to_string(i) + ",0,0,0,0,,0\r\n";
    testsupport::WriteFile(dir.file("QINV.CON"), text);
  };
  write(4);
  CConnectedSetData data;
  ASSERT_EQ(data.readData(dir.file("QINV.CON").c_str()), 0);
  StationList list = BuildStationList(data);
  ASSERT_EQ(list.texts.size(), 2u);
  EXPECT_EQ(list.texts[0], "No. 1[SIM] Simulator");
  EXPECT_EQ(list.texts[1], "No. 4[ 12] Lift 4");
  // selected indexes texts: connection 4 is the second entry.
  EXPECT_EQ(list.selected, 1);

  // A current connection that is not listed selects nothing.
  write(3);
  ASSERT_EQ(data.readData(dir.file("QINV.CON").c_str()), 0);
  list = BuildStationList(data);
  // Connection 3 is in use but has no station, so it is not listed, yet current still reports it.
  EXPECT_EQ(list.selected, -1);
  EXPECT_EQ(list.current, 3);
}

}  // namespace
}  // namespace paramedit
