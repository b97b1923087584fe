// Link opening, single-code and monitor access and the online members of
// the connection list, against the simulated drive of a hubvox of the
// test's own.
#include "parvio/singleaccess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hubvoxfixture.h"
#include "linqor.h"
#include "parvio/connectedset.h"
#include "parvio/currentconnection.h"
#include "parvio/invset.h"
#include "parvio/linkopen.h"
#include "testsupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Station number of hubvox's simulated drive; GetCode and SetCode take the same number 256 to
// reach it.
constexpr int16_t kSim = 256;

// Each test gets its own test registry and hubvox process, and SetUp fails the test if hubvox did
// not start.
class OnlineTest : public ::testing::Test {
 protected:
  testsupport::TestRegistry registry;
  testsupport::HubvoxProcess hubvox;

  void SetUp() override { ASSERT_TRUE(hubvox.started()); }

  void WriteSettings(const std::string& line3) {
    // INV.SET goes to the registry's settings folder: two header lines, then the given third line,
    // which holds the serial settings the link opening reads.
    testsupport::WriteFile(registry.settingsFolder() + "INV.SET", "h1\r\nh2\r\n" + line3 + "\r\n");
  }
  // What hubvox received in the last open message: the text and its time-out.
  std::string LastOpenText(uint32_t* timeout = nullptr) {
    Bytes msg = hubvox.LastMessage("open");
    // Messages shorter than 13 bytes give an empty text and leave timeout untouched. The time-out
    // is the little-endian 32-bit word in bytes 8 to 11, and the text is read as a C string from
    // byte 12.
    if (msg.size() < 13) return {};
    if (timeout) *timeout = msg[8] | (msg[9] << 8) | (msg[10] << 16) | (static_cast<uint32_t>(msg[11]) << 24);
    return std::string(reinterpret_cast<const char*>(&msg[12]));
  }
  // The last drive request without its RS-232C frame.
  Bytes LastRequest() {
    std::vector<Bytes> frames = hubvox.History();
    Bytes frame = frames.empty() ? Bytes{} : frames.back();
    // Takes the last frame of hubvox's history and drops its first three bytes and its last byte.
    // An empty history, or a frame of four bytes or fewer, gives an empty vector.
    return frame.size() > 4 ? Bytes(frame.begin() + 3, frame.end() - 1) : Bytes{};
  }
  int Opens() {
    std::string stats = hubvox.Must("stats");
    // Parses the number after "open=" in hubvox's stats text; comparing it before and after a call
    // shows whether that call opened a link.
    return std::atoi(stats.c_str() + stats.find("open=") + 5);
  }
};

TEST_F(OnlineTest, LinkOpenTextsFollowTheSerialSettings) {
  struct Case {
    const char* settings;  // line 3 of INV.SET, or "" for no file
    int16_t station;
    const char* managerText;
    uint32_t timeout;
  } cases[] = {
      {"", kSim, "V24COM COM 1 256 9600 8 1 2 DTR 2", 2},  // the defaults
      {"n, COM3,19200,2,1.5s,0,0,0,0,1,0", 7, "V24COM COM 3 7 19200 8 1 2 RTS 1500", 1500},
      {"n, COM4,38400,1,300ms,0,0,0,0,5,0", 9, "V24COM COM 4 9 38400 8 1 2  300", 300},  // no flow word
      {"n, COM256,2400,1,100ms,0,0,0,0,0,0", 3, "V24COM COM 2 3 2400 8 1 2 DTR 100", 100},  // index 255
      {"n, COM,4800,1,100ms,0,0,0,0,0,0", 3, "V24COM COM 2 3 4800 8 1 2 DTR 100", 100},     // index -1
      {"n, COM5,9600,1,500ms,0,0,0,0,0,1", 4, "INVUSB 0", 500},  // USB whatever the port
      {"n, COM1,9600,1000,2147483647ms,0,0,0,0,0,0", 5, "V24COM COM 1 5 9600 8 1 2 DTR 60000", 60000},  // kept to 60 s
  };
  // Only the first case writes no file, so it sees the defaults. In the other cases, "1.5s"
  // becomes a time-out of 1500 and a tenth field of 1 gives RTS, a tenth field of 5 gives no word
  // at all, and a last field of 1 gives INVUSB whatever the port. Each link is closed before the
  // next case.
  for (const Case& c : cases) {
    if (*c.settings) WriteSettings(c.settings);
    int handle = -1;
    ASSERT_EQ(srvPrd_Onc_Net_Open(c.station, &handle), 0) << c.managerText;
    EXPECT_GE(handle, 0);
    uint32_t timeout = 0;
    EXPECT_EQ(LastOpenText(&timeout), c.managerText);
    EXPECT_EQ(timeout, c.timeout) << c.managerText;
    Onc_Net_Close(handle);
  }

  // A refused open returns 1 and overwrites the caller's handle value 12345 with -1.
  hubvox.Fault("all", "refuseopen");
  int handle = 12345;
  EXPECT_EQ(srvPrd_Onc_Net_Open(kSim, &handle), 1);
  EXPECT_EQ(handle, -1);  // not slot 0, which a close would take from another link
}

// Retries below none still send the request once.
TEST_F(OnlineTest, NegativeRetriesStillSend) {
  WriteSettings("n, COM1,9600,-5,500ms,0,0,0,0,0,0");
  int16_t value = 0, status = -1;
  EXPECT_EQ(srvPrd_Para_OneFuncComRd(kSim, 23, 8, &value, &status), 0);
  EXPECT_EQ(hubvox.DataMessages(), 1);
}

TEST_F(OnlineTest, SingleReadAndItsStatusClasses) {
  int16_t value = 0, status = -1;
  EXPECT_EQ(srvPrd_Para_OneFuncComRd(kSim, 23, 8, &value, &status), 0);  // M23
  EXPECT_EQ(static_cast<uint16_t>(value), 0xE034);
  EXPECT_EQ(status, 0);
  // The request body after LastRequest strips the frame, compared byte for byte.
  EXPECT_EQ(LastRequest(), (Bytes{0xFF, 0x7A, 0, 0, 0x11, 0, 0xFF, 0xFF, 0xFF, 0xFF, 99, 0, 0, 1, 6, 0,
                                  3, 1, 23, 8, 4, 0}));

  // The drive's missing-code status 0x2000 is handed back in status, and the call returns -72,
  // following the class mapping below.
  EXPECT_EQ(srvPrd_Para_OneFuncComRd(kSim, 2, 0, &value, &status), -72);  // the drive has no F02
  EXPECT_EQ(static_cast<uint16_t>(status), 0x2000);

  // Each fault sets the status of one reply to class n in the top four bits, plus 0x0004. Classes
  // 1 to 9 map to -(70 + n), so class 2 gives -72, while class 0 and classes 10 to 15 return 0.
  for (int n = 0; n <= 15; ++n) {
    char fault[40];
    std::snprintf(fault, sizeof fault, "status=0x%04X times=1", n << 12 | 0x0004);
    hubvox.Fault("all", fault);
    int expected = (n >= 1 && n <= 9) ? -(70 + n) : 0;
    EXPECT_EQ(srvPrd_Para_OneFuncComRd(kSim, 23, 8, &value, &status), expected) << "class " << n;
  }
}

TEST_F(OnlineTest, FailedOpensAndExchanges) {
  int16_t value = 77, status = 78;
  // When the link cannot be opened, both calls return -14 and write nothing to their outputs.
  hubvox.Fault("all", "refuseopen");
  EXPECT_EQ(srvPrd_Para_OneFuncComRd(kSim, 23, 8, &value, &status), -14);
  EXPECT_EQ(value, 77);
  EXPECT_EQ(status, 78);
  char model[64] = "untouched";
  EXPECT_EQ(srvPrd_Para_InverterType(kSim, model), -14);
  EXPECT_STREQ(model, "untouched");
  hubvox.ClearFaults();

  // With no reply the single read returns 1, but the model query still returns 0 and leaves the
  // text as it was; only a null text buffer gives -1.
  hubvox.Fault("all", "noreply");
  EXPECT_EQ(srvPrd_Para_OneFuncComRd(kSim, 23, 8, &value, &status), 1);
  EXPECT_EQ(srvPrd_Para_InverterType(kSim, model), 0);  // a failed model read is not reported
  EXPECT_STREQ(model, "untouched");
  EXPECT_EQ(srvPrd_Para_InverterType(kSim, nullptr), -1);
}

TEST_F(OnlineTest, ConsecutiveCodes) {
  int16_t values[4] = {-1, -1, -1, -1}, status = -1;
  // Three codes starting at code 1 of group 1 fill the first three slots, and the fourth slot
  // shows that nothing is written past the count.
  EXPECT_EQ(srvPrd_Para_FuncComRd(kSim, 1, 1, 3, values, &status), 0);  // E01 to E03
  EXPECT_EQ(status, 0);
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[1], 1);
  EXPECT_EQ(values[2], 2);
  EXPECT_EQ(values[3], -1);

  // Byte 17 of the request holds the code count, and bytes 20 and 21 form the little-endian reply
  // length.
  EXPECT_EQ(srvPrd_Para_FuncComRd(kSim, 7, 0, 4, values, &status), 0);
  Bytes request = LastRequest();
  ASSERT_EQ(request.size(), 22u);
  EXPECT_EQ(request[17], 4);
  EXPECT_EQ(request[20] | (request[21] << 8), 10);  // 4 codes ask for 10 reply bytes
}

TEST_F(OnlineTest, WritingOneCode) {
  stParaEntry* entry = new stParaEntry{};
  std::strcpy(entry->name, "F07");
  entry->groupNo = 0;
  entry->codeNo = 7;
  entry->attribute = 5;  // 0.01 steps
  entry->value = 2.5;
  int16_t status = -1;
  // Attribute 5 gives 0.01 steps, so 2.5 reaches the drive as the raw value 250.
  EXPECT_EQ(srvPrd_Para_OneFuncComWt(kSim, entry, &status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(hubvox.GetCode(256, "F07"), 250);

  entry->value = 120.0;  // beyond the drive's limit: refused, handed out unclassified
  EXPECT_EQ(srvPrd_Para_OneFuncComWt(kSim, entry, &status), 0);
  // A status of class 4 still returns 0 from the write, whereas the single read maps class 4 to
  // -74.
  EXPECT_EQ(static_cast<uint16_t>(status), 0x4000);
  EXPECT_EQ(hubvox.GetCode(256, "F07"), 250);

  // P02 of a drive whose capacity code is above 13 steps in 0.1 kW, and the
  // set's entry says so.
  std::strcpy(entry->name, "P02");
  entry->groupNo = 3;
  entry->codeNo = 2;
  entry->attribute = 19;
  entry->resolution = 0.1;
  entry->value = 15.0;
  // Attribute 19 with resolution 0.1 turns 15.0 into the raw value 150.
  EXPECT_EQ(srvPrd_Para_OneFuncComWt(kSim, entry, &status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(hubvox.GetCode(256, "P02"), 150);
  delete entry;

  hubvox.Fault("all", "refuseopen");
  stParaEntry other{};
  // A refused open returns -14 even for an all-empty entry.
  EXPECT_EQ(srvPrd_Para_OneFuncComWt(kSim, &other, &status), -14);
}

TEST_F(OnlineTest, MonitorReadsOf21And22Items) {
  // All 22 items start as M23; item 1 is then changed to u98 and item 2 to F02.
  std::vector<unsigned char> codes(22, 23), groups(22, 8);  // M23
  codes[1] = 98;
  groups[1] = 250;  // u98
  codes[2] = 2;
  groups[2] = 0;  // F02, which the drive lacks
  int count = 0;
  int16_t status = -1;
  std::vector<int16_t> values(22, -1), statuses(22, -1);
  // The number after "data=" in hubvox's stats counts data requests, and the difference shows that
  // 21 items take a single request.
  int before = std::atoi(hubvox.Must("stats").c_str() + hubvox.Must("stats").find("data=") + 5);
  EXPECT_EQ(srvPrd_Para_MonFuncComRd(kSim, 21, codes.data(), groups.data(), &count, &status, values.data(),
                                     statuses.data()),
            0);
  int after = std::atoi(hubvox.Must("stats").c_str() + hubvox.Must("stats").find("data=") + 5);
  EXPECT_EQ(after - before, 1);  // one request
  // All 21 slots are filled, and F02's missing-code status lands in its own slot while the call as
  // a whole still returns 0.
  EXPECT_EQ(count, 21);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(static_cast<uint16_t>(values[0]), 0xE034);
  EXPECT_EQ(values[1], 16);
  EXPECT_EQ(static_cast<uint16_t>(statuses[2]), 0x2000);
  EXPECT_EQ(static_cast<uint16_t>(values[20]), 0xE034);
  EXPECT_EQ(values[21], -1);  // only 21 written

  int opens = Opens();
  values.assign(22, -1);
  // 22 items are refused with -1 before any link is opened, and no value is written.
  EXPECT_EQ(srvPrd_Para_MonFuncComRd(kSim, 22, codes.data(), groups.data(), &count, &status, values.data(),
                                     statuses.data()),
            -1);
  EXPECT_EQ(Opens(), opens);  // refused before any link was opened
  EXPECT_EQ(values[0], -1);

  // A drive that answers for another number of items.
  hubvox.Fault("all", "echo=5 times=1");
  count = -1;
  // An answer for 5 items to a request for 3 returns 1 and leaves count as it was.
  EXPECT_EQ(srvPrd_Para_MonFuncComRd(kSim, 3, codes.data(), groups.data(), &count, &status, values.data(),
                                     statuses.data()),
            1);
  EXPECT_EQ(count, -1);
}

TEST_F(OnlineTest, MonitorReadOnTheCallersLink) {
  int handle = -1;
  ASSERT_EQ(srvPrd_Onc_Net_Open(kSim, &handle), 0);
  int opens = Opens();
  const unsigned char codes[] = {98, 69}, groups[] = {250, 253};
  int16_t values[2] = {-1, -1};
  // MonFuncComRd1 uses the handle opened above, so no further open is counted; it also accepts
  // null count, status and statuses pointers.
  EXPECT_EQ(srvPrd_Para_MonFuncComRd1(handle, kSim, 2, codes, groups, nullptr, nullptr, values, nullptr), 0);
  EXPECT_EQ(values[0], 16);
  EXPECT_EQ(values[1], 0);
  EXPECT_EQ(Opens(), opens);
  Onc_Net_Close(handle);
}

TEST_F(OnlineTest, ModelTextOfTheSimulatedDrive) {
  char model[64] = "";
  EXPECT_EQ(srvPrd_Para_InverterType(kSim, model), 0);
  EXPECT_STREQ(model, "ZVR18.5LM-4C");
  // Changing K69 and u98 on station 5 changes the model text that comes back for that station.
  hubvox.SetCode(5, "K69", 1);
  hubvox.SetCode(5, "u98", 12);
  model[0] = '\0';
  EXPECT_EQ(srvPrd_Para_InverterType(5, model), 0);
  EXPECT_STREQ(model, "ZVR5.5LR-4C");
}

// Builds a zeroed record with the enabled flag, the station number and the name "Station n".
stConnectedSet Record(int enabled, int station) {
  stConnectedSet r{};
  r.enabled = enabled;
  r.stationNo = station;
  std::snprintf(r.name, sizeof r.name, "Station %d", station);
  return r;
}

TEST_F(OnlineTest, ConnectionStatesFromTheDrives) {
  CConnectedSetData data;
  stConnectedSet records[] = {Record(1, 5), Record(0, 6), Record(1, 7), Record(1, 8), Record(1, -1)};
  // Slots 1 to 5 hold stations 5, 6 (disabled), 7, 8 and -1.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(data.setConntectionInf(i + 1, &records[i]), 0);
  // The simulator record: the file holds station 256, which the dialog
  // cannot store.
  std::string file = registry.settingsFolder() + "QINV.CON";
  ASSERT_EQ(data.writeData(file.c_str()), 0);
  std::string text = testsupport::ReadFile(file);
  // The replaced text is the 14-character empty sixth record (2 for CRLF, 12 for "6,0,0,0,0,,0"),
  // which becomes an enabled record for station 256; readData then reloads the file.
  text.replace(text.find("\r\n6,0,0,0,0,,0"), 14, "\r\n6,1,256,0,0,SIM,0");
  testsupport::WriteFile(file, text);
  ASSERT_EQ(data.readData(), 0);

  hubvox.Fault("station=7", "noreply");
  hubvox.SetCode(8, "M23", 0x4012);  // a drive of another kind
  ASSERT_EQ(data.readStateFromAmp(), 0);
  short kinds[32];
  data.getInvType(kinds);
  stConnectedSet r{};
  struct {
    int n, state, kind;
  } expected[] = {{1, 2, 4}, {2, 1, 0}, {3, 1, 0}, {4, 2, -1}, {5, 1, 0}, {6, 2, 1}};
  for (const auto& e : expected) {
    data.getInformation(e.n, &r);
    EXPECT_EQ(r.nState, e.state) << e.n;
    EXPECT_EQ(kinds[e.n - 1], e.kind) << e.n;
  }

  // getInvInf is keyed by station number: 256 and 5 give 4, while the drive of the other kind and
  // the silent station both give -1.
  EXPECT_EQ(data.getInvInf(256), 4);
  EXPECT_EQ(data.getInvInf(5), 4);
  EXPECT_EQ(data.getInvInf(8), -1);
  EXPECT_EQ(data.getInvInf(7), -1);

  // The polled state through the current-connection call.
  ASSERT_EQ(data.writeData(), 0);
  int count = 0, station = 0, state = -1;
  char name[65];
  hubvox.ClearFaults();
  // With faults cleared, polling slot 3 reads station 7 again and reports state 2; without
  // polling, the call returns state 1 as written to the file.
  EXPECT_EQ(srvPrd_AmpData_Rd(3, 1, &count, &station, name, &state), 0);
  EXPECT_EQ(station, 7);
  EXPECT_EQ(state, 2);
  EXPECT_EQ(srvPrd_AmpData_Rd(3, 0, &count, &station, name, &state), 0);
  EXPECT_EQ(state, 1);  // without polling: the file's state
}

TEST_F(OnlineTest, ProcessingBitOfTheDrive) {
  CConnectedSetData data;
  // IsProcessing returns 1 when the station's reply status has bit 0x0004 set; station 6 has no
  // such fault.
  EXPECT_EQ(data.IsProcessing(5), 0);
  hubvox.Fault("station=5", "status=0x0004");
  EXPECT_EQ(data.IsProcessing(5), 1);
  EXPECT_EQ(data.IsProcessing(6), 0);

  stConnectedSet r = Record(1, 5);
  data.setConntectionInf(2, &r);
  data.setConnectionNo(2);
  // With slot 2 as the current connection, -1 stands for that slot's station, 5.
  EXPECT_EQ(data.IsProcessing(-1), 1);

  int opens = Opens();
  EXPECT_EQ(data.IsProcessing(256), 0);  // the simulator is never read
  EXPECT_EQ(data.IsProcessing(0), 0);
  EXPECT_EQ(Opens(), opens);

  hubvox.Fault("station=5", "noreply");
  hubvox.Fault("station=5", "status=0x0004");
  // The noreply fault, added first, makes the read fail, and a failed read counts as not
  // processing even though a status fault is also set.
  EXPECT_EQ(data.IsProcessing(5), 0);  // a failed read
}

}  // namespace
