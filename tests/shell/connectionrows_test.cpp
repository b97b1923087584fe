// The rows of the connection list: as shown, and taken back with their
// checks.
#include <gtest/gtest.h>

#include "connectionfile.h"
#include "parvio.h"
#include "shell/core/connectionrows.h"
#include "shell/core/shellids.h"
#include "testsupport.h"

namespace {

using shell::RowCheck;
using testsupport::Connection;
using testsupport::WriteConnectionFile;

// Texts in the order the rows use them: enabled with no states, connected, not connected.
const shell::ConnectionStateTexts kTexts{"in use", "connected", "not connected"};

// Builds a zeroed record; snprintf cuts the name to the field and always ends it.
stConnectedSet Record(int enabled, int station, const char* name, int state = 0) {
  stConnectedSet r{};
  r.enabled = enabled;
  r.stationNo = station;
  r.nState = state;
  std::snprintf(r.name, sizeof r.name, "%s", name);
  return r;
}

// getInformation cannot be called through a const list, hence the cast; the record comes back as a
// copy.
stConnectedSet Get(const CConnectedSetData& list, int n) {
  stConnectedSet r{};
  const_cast<CConnectedSetData&>(list).getInformation(n, &r);
  return r;
}

// Station 0 shows no check, state or station. Enabled station 5 without states is ticked "in use";
// disabled with states is cleared with no state; with states state 2 reads "connected" and 0 "not
// connected". The simulator's 256 shows as "256". Single mode shows no check and no station but
// keeps "in use".
TEST(ConnectionRowsTest, RecordsShowAsRows) {
  struct Case {
    stConnectedSet record;
    bool single, withStates;
    RowCheck check;
    const char* state;
    const char* station;
  } cases[] = {
      {Record(1, 0, "none"), false, false, RowCheck::kNone, "", ""},
      {Record(1, 5, "a"), false, false, RowCheck::kTicked, "in use", "5"},
      {Record(0, 5, "a", 2), false, true, RowCheck::kCleared, "", "5"},
      {Record(1, 5, "a", 2), false, true, RowCheck::kTicked, "connected", "5"},
      {Record(1, 5, "a", 0), false, true, RowCheck::kTicked, "not connected", "5"},
      {Record(1, 256, "sim"), false, false, RowCheck::kTicked, "in use", "256"},
      {Record(1, 5, "a"), true, false, RowCheck::kNone, "in use", ""},
  };
  for (const Case& c : cases) {
    shell::ConnectionRow row = shell::RowOfRecord(3, c.record, c.single, c.withStates, kTexts);
    // The number is the connection number passed in, as text.
    EXPECT_EQ(row.number, "3");
    EXPECT_EQ(row.name, c.record.name);
    EXPECT_EQ(row.check, c.check) << c.record.stationNo;
    EXPECT_EQ(row.state, c.state) << c.record.stationNo;
    EXPECT_EQ(row.station, c.station) << c.record.stationNo;
  }
}

// Names are cut to 64 bytes; when byte 64 would fall inside a UTF-8 character the whole character
// goes. 63 x plus a two-byte character is 65 bytes, and cutting at 64 would keep only its first
// byte, so 63 bytes remain.
TEST(ConnectionRowsTest, NamesAreCutToTheRecordWithoutSplittingACharacter) {
  EXPECT_EQ(shell::FitConnectionName(std::string(70, 'x')), std::string(64, 'x'));
  std::string name = std::string(63, 'x') + "\xC3\xA9";  // é across the 64th byte
  EXPECT_EQ(shell::FitConnectionName(name), std::string(63, 'x'));
  EXPECT_EQ(shell::FitConnectionName("short"), "short");
}

// registry_ is declared before list_, so the test registry is built before the list and destroyed
// after it.
class TakeRowsTest : public ::testing::Test {
 protected:
  void Load(const std::vector<Connection>& connections) {
    WriteConnectionFile(registry_.settingsFolder(), connections, 1);
    ASSERT_EQ(list_.readData(), 0);
  }
  // One row per connection 1 to kConnectionCount, without single mode or states, so rows[n-1] is
  // connection n; connection 6, never written by Load, is rows[5].
  std::vector<shell::ConnectionRow> Rows() const {
    std::vector<shell::ConnectionRow> rows;
    for (int n = 1; n <= kConnectionCount; ++n)
      rows.push_back(shell::RowOfRecord(n, Get(list_, n), false, false, kTexts));
    return rows;
  }

  testsupport::TestRegistry registry_;
  CConnectionList list_;
};

// Connection 1 is cleared and renamed but keeps station 256; 2 takes the connected text; 3 is
// ticked with station 16 and not connected. 4 has an empty name, so its station 99 is dropped and
// its number is reported; 6 is created, enabled, with station 30.
TEST_F(TakeRowsTest, RowsGoBackIntoTheirRecords) {
  Load({{1, 1, 256, "SIM"}, {2, 1, 5, "lift A"}, {3, 0, 6, "lift B"}, {4, 1, 8, "keeps"}});
  std::vector<shell::ConnectionRow> rows = Rows();
  rows[0].check = RowCheck::kCleared;  // the simulator's row keeps its station
  rows[0].name = "simulator";
  rows[1].state = "connected";
  rows[2].check = RowCheck::kTicked;
  rows[2].station = "16";
  rows[2].state = "not connected";
  rows[3].name = "";  // an empty name keeps the record as read
  rows[3].station = "99";
  rows[5].name = "new";
  rows[5].station = "30";
  rows[5].check = RowCheck::kTicked;
  shell::TakeResult result = shell::TakeRows(rows, list_, false, kTexts);
  EXPECT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.notKept, std::vector<int>{4}) << "only the changed row without a name";

  stConnectedSet r = Get(list_, 1);
  EXPECT_EQ(r.stationNo, 256);
  EXPECT_EQ(r.enabled, 0);
  EXPECT_STREQ(r.name, "simulator");
  EXPECT_EQ(Get(list_, 2).nState, kConnectionConnected);
  r = Get(list_, 3);
  EXPECT_EQ(r.enabled, 1);
  EXPECT_EQ(r.stationNo, 16);
  EXPECT_EQ(r.nState, kConnectionNotConnected);
  r = Get(list_, 4);
  EXPECT_EQ(r.stationNo, 8);
  EXPECT_STREQ(r.name, "keeps");
  r = Get(list_, 6);
  EXPECT_EQ(r.stationNo, 30);
  EXPECT_EQ(r.enabled, 1);
}

// Each case reloads the list so no case sees another's changes; rows[2] is connection 3, reported
// as failing row 3. A duplicate station has its own text, while out-of-range, zero, non-numeric
// and the simulator's 256 are refused records.
TEST_F(TakeRowsTest, RefusedRowsStopTheTaking) {
  struct Case {
    int row;              // 0-based
    const char* station;  // set into that row
    int failingRow;
    uint32_t message;
  } cases[] = {
      {2, "5", 3, shell::kTxtConnDuplicateStation},  // station 5 of row 2 again
      {2, "300", 3, shell::kTxtConnRecordRefused},
      {2, "0", 3, shell::kTxtConnRecordRefused},
      {2, "SIM", 3, shell::kTxtConnRecordRefused},
      {2, "256", 3, shell::kTxtConnRecordRefused},  // the simulator cannot be entered
  };
  for (const Case& c : cases) {
    Load({{1, 1, 256, "SIM"}, {2, 1, 5, "lift A"}, {3, 1, 6, "lift B"}});
    std::vector<shell::ConnectionRow> rows = Rows();
    rows[c.row].station = c.station;
    shell::TakeResult result = shell::TakeRows(rows, list_, false, kTexts);
    EXPECT_FALSE(result.ok) << c.station;
    EXPECT_EQ(result.failingRow, c.failingRow) << c.station;
    EXPECT_EQ(result.message, c.message) << c.station;
  }
}

// In single mode connection 1 is taken in use with its read station 7, though its row shows no
// station. With a read station of 0 a named row is refused.
TEST_F(TakeRowsTest, SingleStationModeTakesConnectionOneInUse) {
  Load({{1, 0, 7, "usb drive"}});
  std::vector<shell::ConnectionRow> rows = {shell::RowOfRecord(1, Get(list_, 1), true, false, kTexts)};
  EXPECT_TRUE(shell::TakeRows(rows, list_, true, kTexts).ok);
  EXPECT_EQ(Get(list_, 1).enabled, 1);
  EXPECT_EQ(Get(list_, 1).stationNo, 7);

  Load({{1, 0, 0, ""}});
  rows = {shell::RowOfRecord(1, Get(list_, 1), true, false, kTexts)};
  rows[0].name = "named";
  shell::TakeResult result = shell::TakeRows(rows, list_, true, kTexts);
  EXPECT_EQ(result.message, shell::kTxtConnRecordRefused);
}

// Rows() leaves every state text empty; with all texts empty nothing matches, so connection 2,
// read with state 1, becomes not connected.
TEST_F(TakeRowsTest, StateTextsThatAreMissingNeverMatch) {
  Load({{2, 1, 5, "lift A", 1}});
  std::vector<shell::ConnectionRow> rows = Rows();
  rows[1].state = "";
  shell::ConnectionStateTexts none{"", "", ""};
  EXPECT_TRUE(shell::TakeRows(rows, list_, false, none).ok);
  EXPECT_EQ(Get(list_, 2).nState, kConnectionNotConnected);
}

}  // namespace
