// The sheet's decisions: the station list, a page's answer for a station
// state, and the status text and cycle of an update result.
#include "monitor/core/sheetstate.h"

#include <gtest/gtest.h>

#include "connectionfile.h"
#include "monitor/core/monitorids.h"
#include "parvio/connectedset.h"
#include "testsupport.h"

namespace {

TEST(SheetStations, ListsConnectionsInUseWithAStation) {
  testsupport::TestRegistry registry;
  testsupport::WriteConnectionFile(registry.settingsFolder(), {{1, 1, 256, "simulator"},
                                                               {2, 0, 7, "switched off"},
                                                               {3, 1, 0, "no station"},
                                                               {5, 1, 12, "lift B", 2},
                                                               {32, 1, 255, "last"}});
  CConnectedSetData connections;
  ASSERT_EQ(connections.readData(), 0);
  std::vector<monitor::StationLine> lines = monitor::ListStations(connections);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].connection, 1);
  EXPECT_EQ(lines[0].text, "No. 1[SIM] simulator");
  EXPECT_EQ(lines[1].text, "No. 5[ 12] lift B");
  EXPECT_EQ(lines[2].text, "No.32[255] last");
  for (const auto& line : lines) EXPECT_EQ(monitor::ConnectionOfLine(line.text), line.connection);
  EXPECT_EQ(monitor::ConnectionOfLine("lift"), 0);

  monitor::StationRequest request = monitor::RequestOf(connections, 5);
  EXPECT_EQ(request.station, 12);
  EXPECT_EQ(request.state, 2);
  request = monitor::RequestOf(connections, 0);
  EXPECT_EQ(request.station, 0);
  EXPECT_EQ(request.state, 0);
}

TEST(SheetStations, NoConnectionFileListsNothing) {
  testsupport::TestRegistry registry;
  CConnectedSetData connections;
  connections.readData();
  EXPECT_TRUE(monitor::ListStations(connections).empty());
}

TEST(SheetStatus, ResultsGiveTheirTextAndDecideTheCycle) {
  struct Case {
    int result;
    uint32_t text;
    bool goOn;
  } cases[] = {
      {monitor::kUpdateRead, monitor::kTxtStatusRead, true},
      {monitor::kUpdateFailed, monitor::kTxtStatusFailed, true},
      {monitor::kUpdateOtherState, monitor::kTxtStatusOtherState, true},
      {monitor::kUpdatePageGone, 0, false},
      {7, 0, false},
  };
  for (const Case& c : cases) {
    monitor::SheetStatus status = monitor::StatusOfResult(c.result);
    EXPECT_EQ(status.textId, c.text) << c.result;
    EXPECT_EQ(status.goOn, c.goOn) << c.result;
  }
  EXPECT_EQ(monitor::ActionFor(kConnectionConnected), monitor::StationAction::Read);
  EXPECT_EQ(monitor::ActionFor(kConnectionNotConnected), monitor::StationAction::AnswerFailed);
  EXPECT_EQ(monitor::ActionFor(kConnectionUnknown), monitor::StationAction::AnswerOther);
  EXPECT_EQ(monitor::ActionFor(3), monitor::StationAction::AnswerOther);
}

}  // namespace
