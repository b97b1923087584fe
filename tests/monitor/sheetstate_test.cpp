// The sheet's decisions: the station list, a page's answer for a station
// state, the status text and cycle of an update result, and what the
// monitor windows write to the connection list after their questions.
#include "monitor/core/sheetstate.h"

#include <gtest/gtest.h>

#include "connectionfile.h"
#include "monitor/core/driveanswers.h"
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

int FileState(int connection) {
  CConnectedSetData file;
  stConnectedSet record{};
  if (file.readData() != 0 || file.getInformation(connection, &record) != 0) return -1;
  return record.nState;
}

// A window's copy of the list holds what its own check of the stations
// found; an answer about one connection writes that connection's state
// alone, whatever the copy says of the others, also after another window
// wrote the file.
TEST(DriveAnswerStates, AnAnswerWritesOnlyItsOwnConnection) {
  testsupport::TestRegistry registry;
  testsupport::WriteConnectionFile(registry.settingsFolder(), {{1, 1, 256, "simulator", 1},
                                                               {2, 0, 7, "spare", 2},
                                                               {3, 1, 2, "Car B", 2},
                                                               {4, 1, 3, "Car C", 0}});
  CConnectionList own;
  ASSERT_EQ(own.readData(), 0);
  own.SetState(1, kConnectionConnected);     // its check reads the simulator as connected
  own.SetState(2, kConnectionNotConnected);  // and a connection not in use as not connected
  own.SetState(4, kConnectionConnected);
  ASSERT_EQ(monitor::StoreConnectionState(own, 3, kConnectionNotConnected), 0);
  const int expected[] = {-1, kConnectionNotConnected, kConnectionConnected, kConnectionNotConnected, kConnectionUnknown};
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(FileState(n), expected[n]) << "connection " << n;

  // Another window marks Car C connected; this one answers about Car B again.
  CConnectionList other;
  ASSERT_EQ(other.readData(), 0);
  ASSERT_EQ(monitor::StoreConnectionState(other, 4, kConnectionConnected), 0);
  ASSERT_EQ(monitor::StoreConnectionState(own, 3, kConnectionConnected), 0);
  EXPECT_EQ(FileState(4), kConnectionConnected);
  EXPECT_EQ(FileState(3), kConnectionConnected);
  EXPECT_EQ(FileState(1), kConnectionNotConnected);
}

// After a Retry the drive answered, the list says connected, whatever the
// window's own copy says, unless another answer came after the Retry.
TEST(DriveAnswerStates, ARetryTheDriveAnsweredIsWrittenUnlessAnotherAnswerCameLater) {
  struct Case {
    const char* name;
    int fileState;     // before
    bool laterAnswer;  // another window answered after the Retry
    int after;
  } cases[] = {
      {"after an earlier Cancel", kConnectionNotConnected, false, kConnectionConnected},
      {"state not known", kConnectionUnknown, false, kConnectionConnected},
      {"already connected", kConnectionConnected, false, kConnectionConnected},
      {"a later Cancel holds", kConnectionNotConnected, true, kConnectionNotConnected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TestRegistry registry;
    testsupport::WriteConnectionFile(registry.settingsFolder(),
                                     {{1, 1, 256, "simulator", c.fileState}, {2, 0, 7, "spare", 2}});
    CConnectionList own;
    ASSERT_EQ(own.readData(), 0);
    own.SetState(1, kConnectionConnected);  // the window's own check
    own.SetState(2, kConnectionNotConnected);
    const uint64_t retry = monitor::DriveAnswers::Instance().Note(1);
    if (c.laterAnswer) monitor::DriveAnswers::Instance().Note(1);
    EXPECT_TRUE(monitor::StoreAnsweredRetry(own, 1, retry));
    EXPECT_EQ(FileState(1), c.after);
    EXPECT_EQ(FileState(2), kConnectionConnected) << "no other connection is written";
  }
}

TEST(DriveAnswerStates, LearnedStatesStandInOnlyWhereTheFileKnowsNone) {
  monitor::LearnedStates learned;
  learned.Learn(3, 2, kConnectionConnected);
  learned.Learn(4, 3, kConnectionNotConnected);
  struct Case {
    int connection, station, fileState, state;
  } cases[] = {
      {3, 2, kConnectionUnknown, kConnectionConnected},         // the file knows none: the learned one
      {3, 2, kConnectionNotConnected, kConnectionNotConnected},  // the file's own
      {3, 9, kConnectionUnknown, kConnectionUnknown},            // another station since
      {4, 3, kConnectionUnknown, kConnectionNotConnected},
      {5, 4, kConnectionUnknown, kConnectionUnknown},            // nothing learned
  };
  for (const Case& c : cases) {
    stConnectedSet record{};
    record.stationNo = c.station;
    record.nState = c.fileState;
    EXPECT_EQ(learned.StateOf(c.connection, record), c.state) << c.connection << "/" << c.station;
  }
}

// Each window's question names the window, the connection and what the
// read met; the texts are the language module's.
TEST(DriveAnswerStates, TheQuestionNamesTheWindowTheConnectionAndWhatTheReadMet) {
  stConnectedSet record{};
  record.stationNo = 256;
  std::snprintf(record.name, sizeof record.name, "%s", "Car A");
  constexpr int kLinkFailed = 1;  // also a reply the link could not use
  const int refused = -(70 + 4);  // the reply's status class 4
  struct Case {
    monitor::ReadFailure failure;
    int lastResult;
    bool shortReply;
    const char* cause;
  } cases[] = {
      {monitor::ReadFailure::kNoAnswer, kLinkFailed, false, "The drive does not answer."},
      {monitor::ReadFailure::kWrongItemCount, 0, true,
       "The drive answered with a different number of items than it was asked for."},
      {monitor::ReadFailure::kOtherReply, refused, false,
       "The drive answered with an error or without the values asked for."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(monitor::FailureOf(c.shortReply, c.lastResult), c.failure) << c.cause;
    EXPECT_EQ(monitor::ReadFailedQuestion(monitor::kTxtReadFailedRetry, "Monitor2", 7, record, c.failure),
              std::string("Monitor2 - No.7 \"Car A\", station SIM:\n") + c.cause +
                  " Retry?\n(Cancel marks the station as not connected.)");
  }
}

}  // namespace
