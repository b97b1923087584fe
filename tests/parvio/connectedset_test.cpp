/*
 * Tests CConnectedSetData, which holds 32 connection records and a few header values and reads and
 * writes them as the CR LF text file QINV.CON in the registry's settings folder. The file has a
 * header line, a heading line and one line per record: index, in use, station, second station,
 * flag, name, state. Records are stored with setConntectionInf, which checks the index and
 * station; setConnectionNo then marks one as current, and writeData writes everything out.
 * readData clamps values it cannot use to 0 and can return a report of such lines. The srvPrd_
 * functions at the end read the current connection back from the same file.
 */
#include "parvio/connectedset.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "parvio/currentconnection.h"
#include "registry.h"
#include "testsupport.h"
#include "textfile.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// The text between "FLAG:" and the next colon is not checked. Of the numbers after it, the second
// is the current connection (3 here), followed by the RQ-NET connection number, the RQ-NET connect
// flag and the first-time flag.
const char* const kHeader = "INV:RQ-NET FLAG:CONNECTED SETTING:0001,3,0,0,0";
// The heading names the record fields in the order each record line holds them.
const char* const kHeading = "No,Use,Station,Station 2,Flag,Name,State";

// Value-initialising the record zeroes every field it does not set; snprintf cuts a long name to
// the array and always ends it with a NUL.
stConnectedSet Record(int enabled, int station, const char* name, int state = 0, int station2 = 0, int flag = 0) {
  stConnectedSet r{};
  r.enabled = enabled;
  r.stationNo = station;
  r.stationNo2 = station2;
  r.flag = flag;
  r.nState = state;
  std::snprintf(r.name, sizeof r.name, "%s", name);
  return r;
}

// A connection file from its record lines; the others are empty records.
std::string ConnectionFile(const std::string& header, const std::vector<std::string>& recordLines) {
  // CR LF endings match what writeData produces.
  std::string text = header + "\r\n" + kHeading + "\r\n";
  for (const std::string& line : recordLines) text += line + "\r\n";
  return text;
}

std::vector<std::string> EmptyRecordLines() {
  std::vector<std::string> lines;
  // Records 1 to 32, each unused, with no station, an empty name and state 0.
  for (int i = 1; i <= 32; ++i) lines.push_back(std::to_string(i) + ",0,0,0,0,,0");
  return lines;
}

// Sees the fields behind the table of virtual operations.
struct Probe : CConnectedSetData {
  // Converts the probe to its ConnectedSetFields base, so tests can memcmp the stored data
  // directly.
  const ConnectedSetFields& fields() const { return *this; }
  ConnectedSetFields& fields() { return *this; }
};

class ConnectedSetTest : public ::testing::Test {
 protected:
  testsupport::TestRegistry registry;
  // readData and writeData called without a path use this file in the test registry's settings
  // folder.
  std::string file = registry.settingsFolder() + "QINV.CON";

  stConnectedSet Get(CConnectedSetData& data, int n) {
    stConnectedSet r{};
    // Only for indexes 1 to 32, where getInformation returns 0.
    EXPECT_EQ(data.getInformation(n, &r), 0);
    return r;
  }
};

TEST_F(ConnectedSetTest, WritesTheFileLineByLine) {
  CConnectedSetData data;
  stConnectedSet liftA = Record(1, 5, "Lift A", 2), shaft = Record(0, 255, "Shaft 3", 1, 7, 1);
  ASSERT_EQ(data.setConntectionInf(1, &liftA), 0);
  ASSERT_EQ(data.setConntectionInf(3, &shaft), 0);
  // Record 3 has station 255, so it can become current; this makes the header's second value 3, as
  // in kHeader.
  ASSERT_EQ(data.setConnectionNo(3), 0);
  ASSERT_EQ(data.writeData(), 0);

  std::string text = ReadFile(file);
  std::vector<std::string> lines = platform::SplitLines(text);
  // Header, heading and 32 records make 34 lines, including records that were never set.
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(lines[0], kHeader);
  EXPECT_EQ(lines[1], kHeading);
  EXPECT_EQ(lines[2], "1,1,5,0,0,Lift A,2");
  EXPECT_EQ(lines[3], "2,0,0,0,0,,0");
  // A record not in use still writes its stations, flag and state.
  EXPECT_EQ(lines[4], "3,0,255,7,1,Shaft 3,1");
  EXPECT_EQ(lines[33], "32,0,0,0,0,,0");
  // Every line ends with CR LF, so the file moves to and from Windows unchanged.
  size_t crlf = 0;
  for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++crlf;
  EXPECT_EQ(crlf, 34u);
  // The first LF comes directly after the first CR, so no bare LF appears before it.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
}

TEST_F(ConnectedSetTest, RoundTripKeepsEveryFieldAndNamesWithCommas) {
  std::vector<std::string> lines = EmptyRecordLines();
  // The name runs to the last comma, so a comma inside a name survives; the second station, 34, is
  // kept as written.
  lines[0] = "1,1,12,34,1,Hall, east wing,2";
  // Station 256 is read back and shown as "SIM" elsewhere.
  lines[1] = "2,1,256,0,0,SIM,1";
  // A 64-character name fills the record's name exactly.
  lines[31] = "32,1,200,256,1," + std::string(64, 'n') + ",0";
  WriteFile(file, ConnectionFile("INV:RQ-NET FLAG:CONNECTED SETTING:0001,2,4,1,-7", lines));

  CConnectedSetData first;
  ASSERT_EQ(first.readData(), 0);
  EXPECT_EQ(first.getConnectionNo(), 2);
  EXPECT_EQ(first.getRQNetConnectionNo(), 4);
  EXPECT_EQ(first.getRQ_NET_Connect(), 1);
  // The header's -7 reads back as first-time 1, yet the rewrite keeps the header exactly as it was
  // read.
  EXPECT_EQ(first.IsReadingFirstTime(), 1);
  stConnectedSet r = Get(first, 1);
  EXPECT_STREQ(r.name, "Hall, east wing");
  EXPECT_EQ(r.stationNo2, 34);
  EXPECT_EQ(r.flag, 1);
  EXPECT_EQ(r.nState, 2);

  ASSERT_EQ(first.writeData(), 0);
  EXPECT_EQ(platform::SplitLines(ReadFile(file))[0], "INV:RQ-NET FLAG:CONNECTED SETTING:0001,2,4,1,-7");
  CConnectedSetData second;
  ASSERT_EQ(second.readData(), 0);
  for (int n = 1; n <= 32; ++n) {
    stConnectedSet a = Get(first, n), b = Get(second, n);
    // Compares whole records, so every field and every name byte must survive a write and a read.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "record " << n;
  }
  EXPECT_EQ(Get(second, 32).name, std::string(64, 'n'));
}

TEST_F(ConnectedSetTest, LineBreakInANameDoesNotBreakTheRecord) {
  CConnectedSetData data;
  // The CR LF in the name becomes two spaces when written, so the file still has 34 lines and the
  // state stays in record 4.
  stConnectedSet r = Record(1, 9, "upper\r\nlower", 2);
  ASSERT_EQ(data.setConntectionInf(4, &r), 0);
  ASSERT_EQ(data.writeData(), 0);
  EXPECT_EQ(platform::SplitLines(ReadFile(file)).size(), 34u);
  CConnectedSetData back;
  ASSERT_EQ(back.readData(), 0);
  EXPECT_STREQ(Get(back, 4).name, "upper  lower");
  EXPECT_EQ(Get(back, 4).nState, 2);
  EXPECT_EQ(Get(back, 5).stationNo, 0);
}

TEST_F(ConnectedSetTest, ReadingRules) {
  std::vector<std::string> lines = EmptyRecordLines();
  // Records are placed by their index field, not by their position in the file.
  std::reverse(lines.begin(), lines.end());  // order does not matter
  // Spaces around a number are accepted. Station 300 and flag 2 fall outside their ranges and
  // become 0, while the second station keeps 256.
  lines[0] = "32, 1 ,300,256,2,far,5";        // station 300 -> 0, flag 2 -> 0, state 5 -> 0
  lines[1] = "31,2,0,0,1,two,1x";             // enabled 2 -> 0, trailing text ignored
  lines[2] = "5,1,7,0,0,first,2";
  lines.push_back("5,1,8,0,0,again,1");       // a repeated index overwrites
  // Removing one line after appending one keeps the count at 32, so the file does not end early.
  lines.erase(lines.begin() + 3);             // (keeps 32 record lines)
  WriteFile(file, ConnectionFile("INV:RQ-NET FLAG:anything:9,40,33,7", lines));

  CConnectedSetData data;
  ASSERT_EQ(data.readData(), 0);
  EXPECT_EQ(data.getConnectionNo(), 0);        // 40 is outside 0 to 32
  EXPECT_EQ(data.getRQNetConnectionNo(), 0);   // 33 likewise
  EXPECT_EQ(data.getRQ_NET_Connect(), 0);      // only 1 counts
  stConnectedSet far = Get(data, 32);
  EXPECT_EQ(far.enabled, 1);
  EXPECT_EQ(far.stationNo, 0);
  EXPECT_EQ(far.stationNo2, 256);
  EXPECT_EQ(far.flag, 0);
  EXPECT_EQ(far.nState, 0);
  EXPECT_EQ(Get(data, 31).enabled, 0);
  EXPECT_EQ(Get(data, 31).nState, 1);
  EXPECT_STREQ(Get(data, 5).name, "again");
  // The later line for index 5 replaces the earlier one completely.
  EXPECT_EQ(Get(data, 5).stationNo, 8);
}

// A record whose station or name no connection settings would store is
// read by the rules (no station, the name cut to the record's bytes, never
// inside a character), and so is reported, as is a connection in use that
// has no station: with its line, its connection, the station as written
// and the characters its name keeps. Every such line is reported, a
// damaged line after them as well; a line whose connection a later line
// fills again is not.
TEST_F(ConnectedSetTest, ARecordReadOtherwiseThanWrittenOrUnusableIsReported) {
  using RowNote = CConnectedSetData::ReadReport::RowNote;
  // Each é takes two bytes: 40 of them are 80 bytes, over the 64 the name holds, while 32 fit
  // exactly.
  std::string accented40, accented32;
  for (int i = 0; i < 40; ++i) accented40 += "\xC3\xA9";  // é
  for (int i = 0; i < 32; ++i) accented32 += "\xC3\xA9";
  const std::string name63(63, 'n'), name64(64, 'n'), name300(300, 'n');
  struct Case {
    std::string line;   // record line 1 (line 3 of the file)
    int station;        // as read
    size_t nameBytes;   // as read
    bool noted;
    // An empty text means no station was dropped.
    const char* droppedStation = "";
    bool withoutStation = false;
    // -1 means no note about the name.
    int nameCharsKept = -1;
  } cases[] = {
      {"1,1,99999,0,0," + name300 + ",0", 0, 64, true, "99999", true, 64},
      {"1,1,300,0,0,Lift,0", 0, 4, true, "300", true},
      {"1,0,257,0,0,Lift,0", 0, 4, true, "257"},
      {"1,1, -1 ,0,0,Lift,0", 0, 4, true, "-1", true},
      {"1,1,99999999999999999999,0,0,Lift,0", 0, 4, true, "99999999999999999999", true},
      {"1,1,0,0,0,Lift,0", 0, 4, true, "", true},
      {"1,1,5,0,0,n" + name64 + ",0", 5, 64, true, "", false, 64},
      {"1,0,5,0,0," + accented40 + ",0", 5, 64, true, "", false, 32},
      {"1,1,5,0,0," + name63 + "\xC3\xA9,0", 5, 63, true, "", false, 63},
      {"1,1,5,0,0," + name63 + ",0", 5, 63, false},
      {"1,1,5,0,0," + name64 + ",0", 5, 64, false},
      {"1,1,5,0,0," + accented32 + ",0", 5, 64, false},
      {"1,1,256,0,0,Simulator,0", 256, 9, false},
      {"1,1,255,0,0,Lift,0", 255, 4, false},
      {"1,1,1,0,0,Lift,0", 1, 4, false},
      {"1,0,0,0,0,,0", 0, 0, false},
  };
  // A station of 257 is dropped whether or not the record is in use. withoutStation is set only
  // for a record in use, including one written with station 0. 63 n's and an é make 65 bytes; the
  // name keeps 63, because 64 would split the é.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 40));
    std::vector<std::string> lines = EmptyRecordLines();
    lines[0] = c.line;
    lines[5] = "6,1,400,0,0,Later,0";  // both are told
    WriteFile(file, ConnectionFile(kHeader, lines));
    CConnectedSetData data;
    CConnectedSetData::ReadReport report;
    ASSERT_EQ(data.readData(nullptr, &report), 0);
    EXPECT_EQ(report.failingLine, 0);
    ASSERT_EQ(report.rowNotes.size(), c.noted ? 2u : 1u);
    const RowNote& later = report.rowNotes.back();
    EXPECT_EQ(later.line, 8);
    EXPECT_EQ(later.connection, 6);
    EXPECT_EQ(later.droppedStation, "400");
    if (c.noted) {
      const RowNote& note = report.rowNotes.front();
      EXPECT_EQ(note.line, 3);
      EXPECT_EQ(note.connection, 1);
      // The character after "1," is the record's in-use field.
      EXPECT_EQ(note.inUse, c.line[2] == '1');
      EXPECT_EQ(note.droppedStation, c.droppedStation);
      EXPECT_EQ(note.withoutStation, c.withoutStation);
      EXPECT_EQ(note.nameCharsKept, c.nameCharsKept);
    }
    EXPECT_EQ(Get(data, 1).stationNo, c.station);
    EXPECT_EQ(std::strlen(Get(data, 1).name), c.nameBytes);
  }

  std::vector<std::string> lines = EmptyRecordLines();
  lines[0] = "1,1,99999,0,0,Lift,0";
  lines[1] = "2,1,0,0,0,Lift,0";
  lines[2] = "2,1,7,0,0,Lift,0";  // connection 2 again, with a station
  lines[3] = "4,1,5";
  WriteFile(file, ConnectionFile(kHeader, lines));
  CConnectedSetData data;
  CConnectedSetData::ReadReport report;
  EXPECT_EQ(data.readData(nullptr, &report), -3);
  EXPECT_EQ(report.failingLine, 6);
  ASSERT_EQ(report.rowNotes.size(), 1u);
  EXPECT_EQ(report.rowNotes[0].line, 3);
  EXPECT_EQ(Get(data, 2).stationNo, 7);
}

// Header values stop at the first missing number, and the values after it stay 0.
TEST_F(ConnectedSetTest, HeaderValuesStopAtAMissingComma) {
  struct Case {
    const char* header;
    int connection, rqNet, rqConnect, first;
  } cases[] = {
      {"INV:RQ-NET FLAG:X:0001,7,8,1,1", 7, 8, 1, 1},
      {"INV:RQ-NET FLAG:X:0001,7", 7, 0, 0, 0},
      {"INV:RQ-NET FLAG:X:0001,7,", 7, 0, 0, 0},
      {"INV:RQ-NET FLAG:X:0001", 0, 0, 0, 0},
      {"INV:RQ-NET FLAG:", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    WriteFile(file, ConnectionFile(c.header, EmptyRecordLines()));
    CConnectedSetData data;
    ASSERT_EQ(data.readData(), 0) << c.header;
    EXPECT_EQ(data.getConnectionNo(), c.connection) << c.header;
    EXPECT_EQ(data.getRQNetConnectionNo(), c.rqNet) << c.header;
    EXPECT_EQ(data.getRQ_NET_Connect(), c.rqConnect) << c.header;
    EXPECT_EQ(data.IsReadingFirstTime(), c.first) << c.header;
  }
}

// A wrong header, a missing heading or an empty file each give -1 and leave the current connection
// at 0.
TEST_F(ConnectedSetTest, BrokenFilesGiveTheirStatusAndKeepWhatWasRead) {
  std::vector<std::string> good = EmptyRecordLines();
  good[0] = "1,1,5,0,0,kept,2";

  struct Case {
    std::string text;
    int result;
  } cases[] = {
      {"INV:RQ-NET:X:0001,1\r\n", -1},                     // wrong second word
      {"INVERTER:RQ-NET FLAG:X:0001,1\r\n" + std::string(kHeading) + "\r\n", -1},
      {std::string(kHeader) + "\r\n", -1},                 // no heading line
      {"", -1},
  };
  for (const Case& c : cases) {
    WriteFile(file, c.text);
    CConnectedSetData data;
    EXPECT_EQ(data.readData(), c.result);
    EXPECT_EQ(data.getConnectionNo(), 0);
  }

  // Only 31 record lines: the result is -2, but record 1, read before the end, is kept.
  std::vector<std::string> shortFile(good.begin(), good.begin() + 31);
  WriteFile(file, ConnectionFile(kHeader, shortFile));
  CConnectedSetData shortData;
  EXPECT_EQ(shortData.readData(), -2);
  EXPECT_STREQ(Get(shortData, 1).name, "kept");

  // An index of 33 or 0, a name with no comma after it, or too few fields give -3. Record 1 and
  // the header's connection 3, read before the bad line, are kept.
  for (const char* bad : {"33,1,5,0,0,x,1", "0,1,5,0,0,x,1", "2,1,5,0,0,no comma after the name", "2,1,5,0"}) {
    std::vector<std::string> lines = good;
    lines[1] = bad;
    WriteFile(file, ConnectionFile(kHeader, lines));
    CConnectedSetData data;
    EXPECT_EQ(data.readData(), -3) << bad;
    EXPECT_STREQ(Get(data, 1).name, "kept") << bad;
    EXPECT_EQ(data.getConnectionNo(), 3) << bad;
  }

  CConnectedSetData missing;
  // A path to a file that does not exist gives -1.
  EXPECT_EQ(missing.readData((registry.settingsFolder() + "none.con").c_str()), -1);
}

// A connection list larger than a settings file may be is not read, and a
// write leaves it as it is.
TEST_F(ConnectedSetTest, AFileTooLargeIsNeitherReadNorReplaced) {
  WriteFile(file, ConnectionFile(kHeader, EmptyRecordLines()));
  // One byte over the limit is enough to refuse both reading and writing.
  std::filesystem::resize_file(file, platform::kSettingsFileLimit + 1);
  CConnectedSetData data;
  EXPECT_EQ(data.readData(), -1);
  EXPECT_EQ(data.writeData(), -1);
  // The refused write left the file's size and header as they were.
  EXPECT_EQ(std::filesystem::file_size(file), platform::kSettingsFileLimit + 1);
  EXPECT_EQ(ReadFile(file).substr(0, std::strlen(kHeader)), kHeader);
}

TEST_F(ConnectedSetTest, ReaderNeedsNoWriteAccess) {
  WriteFile(file, ConnectionFile(kHeader, EmptyRecordLines()));
  // The file is made read-only before it is read.
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  CConnectedSetData data;
  EXPECT_EQ(data.readData(), 0);
  EXPECT_EQ(data.getConnectionNo(), 3);
}

TEST_F(ConnectedSetTest, WithoutLanguageModuleTheHeaderStandsInForTheHeading) {
  // With Country set to 0, writeData repeats the header in place of the heading, and readData
  // still accepts the file.
  platform::Registry::WriteNumber(platform::kProgramKey, "Country", 0);
  CConnectedSetData data;
  stConnectedSet r = Record(1, 17, "Pit", 1);
  data.setConntectionInf(2, &r);
  data.setConnectionNo(2);
  ASSERT_EQ(data.writeData(), 0);
  std::vector<std::string> lines = platform::SplitLines(ReadFile(file));
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(lines[1], lines[0]);
  CConnectedSetData back;
  ASSERT_EQ(back.readData(), 0);
  EXPECT_EQ(back.getConnectionNo(), 2);
  EXPECT_EQ(back.getConnectionKNo(), 17);
}

TEST_F(ConnectedSetTest, StoringRecords) {
  CConnectedSetData data;
  stConnectedSet r = Record(1, 20, "Twenty", 2, 21, 1);
  ASSERT_EQ(data.setConntectionInf(6, &r), 0);

  stConnectedSet sim = Record(1, 256, "SIM", 2);
  // Station 256 can be read from a file but not stored here; the refused call keeps station 20.
  EXPECT_EQ(data.setConntectionInf(6, &sim), -1);
  EXPECT_EQ(Get(data, 6).stationNo, 20);
  for (int station : {0, 300, -2}) {
    stConnectedSet other = Record(1, station, "x");
    EXPECT_EQ(data.setConntectionInf(6, &other), -1) << station;
  }
  // Indexes 0 and 33 are refused.
  EXPECT_EQ(data.setConntectionInf(0, &r), -1);
  EXPECT_EQ(data.setConntectionInf(33, &r), -1);

  // Station -1 clears the in-use field, both stations, the flag and the state, but stores the new
  // name.
  stConnectedSet clear = Record(1, -1, "renamed", 2, 5, 1);
  ASSERT_EQ(data.setConntectionInf(6, &clear), 0);
  stConnectedSet cleared = Get(data, 6);
  EXPECT_EQ(cleared.enabled, 0);
  EXPECT_EQ(cleared.stationNo, 0);
  EXPECT_EQ(cleared.stationNo2, 0);
  EXPECT_EQ(cleared.flag, 0);
  EXPECT_EQ(cleared.nState, 0);
  EXPECT_STREQ(cleared.name, "renamed");

  stConnectedSet longName = Record(1, 1, "");
  // Even with no NUL in the source, the stored name is cut to 64 characters and ends with a NUL.
  std::memset(longName.name, 'x', sizeof longName.name);  // no NUL at all
  ASSERT_EQ(data.setConntectionInf(7, &longName), 0);
  EXPECT_EQ(std::string(Get(data, 7).name), std::string(64, 'x'));

  stConnectedSet out{};
  EXPECT_EQ(data.getInformation(33, &out), -1);
}

TEST_F(ConnectedSetTest, CurrentConnectionAndStationTexts) {
  CConnectedSetData data;
  // There are always 32 connections; with none current, its station reads as 0.
  EXPECT_EQ(data.getConnectionNum(), 32);
  EXPECT_EQ(data.getConnectionKNo(), 0);
  EXPECT_EQ(data.setConnectionNo(5), -1);  // record 5 has no station
  stConnectedSet r = Record(1, 42, "Forty-two");
  data.setConntectionInf(5, &r);
  EXPECT_EQ(data.setConnectionNo(5), 0);
  EXPECT_EQ(data.getConnectionKNo(), 42);
  EXPECT_EQ(data.setConnectionNo(33), -1);
  // 0 is accepted and leaves no connection current.
  EXPECT_EQ(data.setConnectionNo(0), 0);
  EXPECT_EQ(data.IsProcessing(-1), 0);  // no current connection: nothing to read

  struct {
    int station;
    int result;
    const char* text;
  } cases[] = {{1, 0, "1"}, {255, 0, "255"}, {256, 0, "SIM"}, {0, 0, ""}, {257, -1, "keep"}, {-1, -1, "keep"}};
  for (const auto& c : cases) {
    char out[8] = "keep";
    EXPECT_EQ(data.getStringOfIDNumber(c.station, out), c.result) << c.station;
    EXPECT_STREQ(out, c.text) << c.station;
  }
}

TEST_F(ConnectedSetTest, OfflineStates) {
  CConnectedSetData data;
  stConnectedSet inUse = Record(1, 3, "a"), unused = Record(0, 4, "b"), noStation = Record(1, -1, "c");
  data.setConntectionInf(1, &inUse);
  data.setConntectionInf(2, &unused);
  data.setConntectionInf(3, &noStation);
  // setnState gives a record in use with a station state 2 and every other record state 1.
  EXPECT_EQ(data.setnState(), 0);
  EXPECT_EQ(Get(data, 1).nState, 2);
  EXPECT_EQ(Get(data, 2).nState, 1);
  EXPECT_EQ(Get(data, 3).nState, 1);
  data.resetnState(1);
  EXPECT_EQ(Get(data, 1).nState, 1);
  // An index outside 1 to 32 changes nothing.
  data.resetnState(40);  // outside: nothing
}

TEST_F(ConnectedSetTest, IsChangeFollowsTheFile) {
  WriteFile(file, ConnectionFile(kHeader, EmptyRecordLines()));
  CConnectedSetData data;
  ASSERT_EQ(data.readData(), 0);
  EXPECT_EQ(data.IsChange(), 0);
  // A write counts as a change even when the time and size are unchanged; a fresh read clears it.
  ASSERT_EQ(data.writeData(), 0);  // the same second, the same size
  EXPECT_EQ(data.IsChange(), 1);
  ASSERT_EQ(data.readData(), 0);
  EXPECT_EQ(data.IsChange(), 0);
  std::remove(file.c_str());
  // A missing file counts as changed.
  EXPECT_EQ(data.IsChange(), 1);
}

TEST_F(ConnectedSetTest, CopiesCarryEveryField) {
  std::vector<std::string> lines = EmptyRecordLines();
  lines[9] = "10,1,99,3,1,Ten,2";
  WriteFile(file, ConnectionFile(kHeader, lines));
  Probe original;
  ASSERT_EQ(original.readData(), 0);
  // These fields are set directly, so the copies are checked for fields the file does not carry.
  original.fields().cancelFlag = 1;
  original.fields().invType[9] = 4;

  Probe copied(original);
  EXPECT_EQ(std::memcmp(&copied.fields(), &original.fields(), sizeof(ConnectedSetFields)), 0);
  Probe assigned;
  assigned = original;
  EXPECT_EQ(std::memcmp(&assigned.fields(), &original.fields(), sizeof(ConnectedSetFields)), 0);
  // The assigned copy reports no change against the file the original read.
  EXPECT_EQ(assigned.IsChange(), 0);  // the copy knows the file it came from
}

// Another thread rewrites the file all the time; a reader must always find
// a whole file, never a half-written one.
TEST_F(ConnectedSetTest, ReadersNeverSeeHalfAFile) {
  // Long names make each write take longer, widening the window in which a reader could meet a
  // half-written file.
  CConnectedSetData writer;
  for (int n = 1; n <= 32; ++n) {
    stConnectedSet r = Record(1, n, "a name long enough to make the file take a while to write", 2);
    writer.setConntectionInf(n, &r);
  }
  ASSERT_EQ(writer.writeData(), 0);
  std::atomic<bool> stop{false};
  std::thread rewrite([&] {
    while (!stop) writer.writeData();
  });
  int failures = 0;
  for (int i = 0; i < 300; ++i) {
    CConnectedSetData reader;
    // Any read that fails while the other thread writes counts against the test.
    if (reader.readData() != 0) ++failures;
  }
  stop = true;
  rewrite.join();
  EXPECT_EQ(failures, 0);
}

class CurrentConnectionTest : public ConnectedSetTest {
 protected:
  // Writes record 4 with station 77 and makes current whatever setConnectionNo accepts, so 0
  // leaves no connection current.
  void WriteWithCurrent(int current) {
    CConnectedSetData data;
    stConnectedSet r = Record(1, 77, "Seventy-seven", 2);
    data.setConntectionInf(4, &r);
    data.setConnectionNo(current);
    ASSERT_EQ(data.writeData(), 0);
  }
};

TEST_F(CurrentConnectionTest, ReadsTheCurrentConnectionAndItsStation) {
  WriteWithCurrent(4);
  short current = -1;
  // Reads the current connection from the file that writeData produced.
  EXPECT_EQ(srvPrd_Amp_Rd(&current), 0);
  EXPECT_EQ(current, 4);
  int station = -1;
  EXPECT_EQ(srvPrd_TargetAmpKyoku_Rd(&station), 0);
  EXPECT_EQ(station, 77);

  int count = 0, state = -1;
  char name[65] = "";
  station = -1;
  // Returns the connection count along with record 4's station, name and state.
  EXPECT_EQ(srvPrd_AmpData_Rd(4, 0, &count, &station, name, &state), 0);
  EXPECT_EQ(count, 32);
  EXPECT_EQ(station, 77);
  EXPECT_STREQ(name, "Seventy-seven");
  EXPECT_EQ(state, 2);
}

TEST_F(CurrentConnectionTest, MissingFileAndBadIndexes) {
  short current = 9;
  int station = 9, count = 9, state = 9;
  char name[65] = "keep";
  // -3 with no file, and the output is left as it was.
  EXPECT_EQ(srvPrd_Amp_Rd(&current), -3);
  EXPECT_EQ(current, 9);
  EXPECT_EQ(srvPrd_TargetAmpKyoku_Rd(&station), -3);

  WriteWithCurrent(0);
  // -5 when no connection is current and for indexes 0 and 33; the outputs stay unchanged.
  EXPECT_EQ(srvPrd_TargetAmpKyoku_Rd(&station), -5);
  EXPECT_EQ(station, 9);
  EXPECT_EQ(srvPrd_AmpData_Rd(33, 0, &count, &station, name, &state), -5);
  EXPECT_EQ(srvPrd_AmpData_Rd(0, 0, &count, &station, name, &state), -5);
  EXPECT_EQ(count, 9);
  EXPECT_STREQ(name, "keep");
}

// Without the fixture no test registry exists, so no settings folder is known.
TEST(CurrentConnectionWithoutSettings, NoSettingsFolderGivesMinus3) {
  // The suite's registry file does not exist: no settings folder is known.
  short current = 9;
  EXPECT_EQ(srvPrd_Amp_Rd(&current), -3);
}

}  // namespace
