// hubvox as a program: start, stop, the manager messages and the control
// commands, spoken over raw TCP.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "hubvoxfixture.h"
#include "testsupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A drive-link client that sends manager messages as they are on the wire.
class RawClient : public testsupport::ManagerConnection {
 public:
  using ManagerConnection::ManagerConnection;

  int32_t Open(const std::string& text, uint32_t timeout = 100) {
    Bytes reply = Exchange(0x10, testsupport::OpenPayload(timeout, text));
    if (reply.size() != 12) return -99;
    int32_t handle;
    std::memcpy(&handle, &reply[8], 4);
    return handle;
  }

  // The reply frame of a data message (empty when the drive stayed silent).
  Bytes Data(int32_t handle, const Bytes& frame) {
    Bytes payload(4);
    std::memcpy(payload.data(), &handle, 4);
    payload.insert(payload.end(), frame.begin(), frame.end());
    Bytes reply = Exchange(0x50, payload);
    return reply.size() >= 12 ? Bytes(reply.begin() + 12, reply.end()) : Bytes{0xDE, 0xAD};
  }
};

using testsupport::Frame232;
using testsupport::Frame485;

// A drive request: header, command, sub-command and data from offset 16.
Bytes Request(uint8_t command, uint8_t sub, const Bytes& data) {
  Bytes r = {0xFF, 0x7A, 0, 0, 0x11, 0, 0xFF, 0xFF, 0xFF, 0xFF, command, sub, 0, 1,
             static_cast<uint8_t>(data.size()), static_cast<uint8_t>(data.size() >> 8)};
  r.insert(r.end(), data.begin(), data.end());
  return r;
}

uint16_t Word(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

class HubvoxTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(hubvox.started()); }
  testsupport::HubvoxProcess hubvox;
};

TEST(HubvoxProgram, EndsCleanlyOnSigtermEvenWhileAnAnswerIsDue) {
  pid_t pid = -1;
  int port = testsupport::StartHubvox({"--port", "0", "--no-line-timing", "--exit-with-parent"}, &pid);
  ASSERT_GT(port, 0);
  testsupport::HubvoxControl control(port);
  RawClient client(port);
  int32_t h = client.Open("V24COM COM 1 5 9600 8 1 2 DTR 100");
  control.Must("fault all delay=600000");
  std::thread waiting([&] { client.Data(h, Frame232(Request(99, 0, {3, 1, 3, 0, 4, 0}), 0)); });
  while (control.Must("stats").find("data=1") == std::string::npos) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ::kill(pid, SIGTERM);
  EXPECT_EQ(testsupport::WaitForExit(pid, 10000), 0);
  waiting.join();
}

TEST(HubvoxProgram, RefusesAPortThatIsTaken) {
  testsupport::HubvoxProcess first;
  ASSERT_TRUE(first.started());
  pid_t pid = -1;
  int status = -1;
  EXPECT_EQ(testsupport::StartHubvox({"--port", std::to_string(first.port()), "--exit-with-parent"}, &pid, &status), 0);
  EXPECT_EQ(status, 2);
}

TEST(HubvoxProgram, RefusesBadArgumentsAndDriveFiles) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.file("bad.ini"), "[Codes]\nF03=1500\nF04=fast\n");
  testsupport::WriteFile(dir.file("badalarm.ini"), "[Codes]\nF03=1500\n[Alarm]\nCurrent=M16\n");  // no M16
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"--port", "0", "--data", dir.file("missing.ini")}, 3},
      {{"--port", "0", "--data", dir.file("bad.ini")}, 3},
      {{"--port", "0", "--data", dir.file("badalarm.ini")}, 3},
      {{"--port", "70000"}, 64},
      {{"--frobnicate"}, 64},
  };
  for (Case& c : cases) {
    pid_t pid = -1;
    int status = -1;
    c.args.push_back("--exit-with-parent");
    int port = testsupport::StartHubvox(c.args, &pid, &status);
    EXPECT_EQ(port, 0);
    if (port != 0) {
      ::kill(pid, SIGTERM);
      testsupport::WaitForExit(pid, 10000);
    }
    EXPECT_EQ(status, c.status) << c.args[c.args.size() - 2];
  }
}

TEST_F(HubvoxTest, OpenGivesAHandleOrRefuses) {
  RawClient client(hubvox.port());
  EXPECT_GT(client.Open("V24COM COM 1 5 9600 8 1 2 DTR 1000"), 0);
  EXPECT_GT(client.Open("V24COM COM 3 7 19200 8 1 2  50"), 0);  // empty flow word
  EXPECT_GT(client.Open("INVUSB 0"), 0);
  EXPECT_EQ(client.Open("V24COM COM 1 5 9600 8 1 2 DTR"), -1);
  EXPECT_EQ(client.Open("HELLO"), -1);
  hubvox.Fault("port=COM4", "refuseopen");
  EXPECT_EQ(client.Open("V24COM COM 4 5 9600 8 1 2 DTR 1000"), -1);
  EXPECT_GT(client.Open("V24COM COM 5 5 9600 8 1 2 DTR 1000"), 0);
}

TEST_F(HubvoxTest, CloseIsConfirmedAndEndsTheChannel) {
  RawClient client(hubvox.port());
  int32_t h = client.Open("V24COM COM 1 5 9600 8 1 2 DTR 1000");
  Bytes handle = {static_cast<uint8_t>(h), 0, 0, 0};
  EXPECT_EQ(client.Exchange(0x20, handle), (Bytes{0x00, 0, 0x20, 0, 0, 0, 0, 0}));
  EXPECT_EQ(client.Data(h, Frame232(Request(99, 0, {3, 1, 3, 0, 4, 0}), 0)), Bytes{});
}

TEST_F(HubvoxTest, AnswersInTheFrameTypeAndCheckModeOfTheRequest) {
  RawClient client(hubvox.port());
  int32_t h = client.Open("V24COM COM 2 5 9600 8 1 2 DTR 1000");
  const Bytes request = Request(99, 0, {3, 1, 3, 0, 4, 0});  // F03
  Bytes answer = {0x00, 0x7A, 0, 0, 0x11, 0, 0xFF, 0xFF, 0xFF, 0xFF, 99, 0, 0, 1, 10, 0,
                  3, 1, 3, 0, 4, 0, 0, 0, 0xDC, 0x05};
  for (int mode : {0, 1, 2}) {
    EXPECT_EQ(client.Data(h, Frame232(request, mode)), Frame232(answer, mode)) << mode;
    EXPECT_EQ(client.Data(h, Frame485(5, request, mode)), Frame485(5, answer, mode)) << mode;
  }
  // A frame whose length field disagrees with its size gets no answer.
  Bytes broken = Frame232(request, 0);
  broken[1] += 1;
  EXPECT_EQ(client.Data(h, broken), Bytes{});
}

TEST_F(HubvoxTest, SimulatorStationIsAlwaysSimulated) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.file("ports.ini"), "[Ports]\nCOM1=" + dir.file("no-such-device") + "\n");
  testsupport::HubvoxOptions options;
  options.iniFile = dir.file("ports.ini");
  testsupport::HubvoxProcess mapped(options);
  ASSERT_TRUE(mapped.started());
  RawClient client(mapped.port());
  EXPECT_EQ(client.Open("V24COM COM 1 5 9600 8 1 2 DTR 100"), -1);  // the device cannot be opened
  int32_t h = client.Open("V24COM COM 1 256 9600 8 1 2 DTR 100");
  ASSERT_GT(h, 0);
  Bytes reply = client.Data(h, Frame232(Request(99, 0, {3, 1, 3, 0, 4, 0}), 0));
  ASSERT_EQ(reply.size(), 30u);
  EXPECT_EQ(Word(reply, 3 + 24), 1500);
}

TEST_F(HubvoxTest, ReadsAndWritesCodesWithTheDrivesChecks) {
  RawClient client(hubvox.port());
  int32_t h = client.Open("V24COM COM 1 5 9600 8 1 2 DTR 1000");
  auto exchange = [&](uint8_t sub, const Bytes& data) {
    Bytes f = client.Data(h, Frame232(Request(99, sub, data), 0));
    return f.size() > 4 ? Bytes(f.begin() + 3, f.end() - 1) : Bytes{};
  };
  // Three codes from F07: F07, F08, F09.
  Bytes r = exchange(0, {3, 3, 7, 0, 8, 0});
  ASSERT_EQ(r.size(), 30u);
  EXPECT_EQ(Word(r, 20), 8);
  EXPECT_EQ(Word(r, 22), 0);
  EXPECT_EQ(Word(r, 24), 180);
  EXPECT_EQ(Word(r, 26), 180);
  EXPECT_EQ(Word(r, 28), 0);

  struct Case {
    Bytes data;
    uint16_t status;
  } writes[] = {
      {{3, 2, 7, 0, 4, 0, 0x2C, 0x01, 0x90, 0x01}, 0x0000},  // F07 = 300, F08 = 400
      {{3, 1, 7, 0, 2, 0, 0x10, 0x27}, 0x4000},              // 10000 is above F07's limit
      {{3, 1, 23, 8, 2, 0, 1, 0}, 0x4000},                   // M23 is read only
      {{3, 1, 2, 0, 2, 0, 1, 0}, 0x2000},                    // there is no F02
      {{3, 2, 7, 0, 4, 0, 1, 0}, 0x3000},                    // two codes announced, one sent
  };
  for (const Case& c : writes) {
    Bytes w = exchange(17, c.data);
    ASSERT_EQ(w.size(), 24u);
    EXPECT_EQ(Word(w, 22), c.status);
  }
  EXPECT_EQ(hubvox.GetCode(5, "F07"), 300);
  EXPECT_EQ(hubvox.GetCode(5, "F08"), 400);

  // F03 may not change while the drive runs (M14 bits 0-1).
  hubvox.SetCode(5, "M14", 1);
  EXPECT_EQ(Word(exchange(17, {3, 1, 3, 0, 2, 0, 0xE8, 0x03}), 22), 0x4000);
  EXPECT_EQ(Word(exchange(17, {3, 1, 7, 0, 2, 0, 0xE8, 0x03}), 22), 0x0000);
}

// The motor's capacity P02 is in steps of 0.1 kW above capacity code 13
// and of 0.01 kW at and below it: a new capacity code, set by hand as a
// link write sets it, gives P02's limits and factory setting the words of
// the same kW in the new step (0.1 to 55.0 kW, 18.5 kW); its value keeps
// its word, which whoever set the capacity sets in that step.
TEST_F(HubvoxTest, ANewCapacityCodeGivesTheCapacitysCodesTheirLimitWordsInItsStep) {
  auto p02 = [&] {
    const std::string codes = hubvox.Must("codes 5");
    const size_t at = codes.find("\nP02 ");
    return at == std::string::npos ? std::string() : codes.substr(at + 5, codes.find('\n', at + 1) - at - 5);
  };
  // value, factory, upper, lower, format
  EXPECT_EQ(p02().substr(0, 17), "185 185 550 1 19 ");
  struct Case {
    int u98;
    const char* words;
  } cases[] = {{12, "185 1850 5500 10 19 "}, {13, "185 1850 5500 10 19 "}, {17, "185 185 550 1 19 "}, {16, "185 185 550 1 19 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.u98);
    hubvox.SetCode(5, "u98", c.u98);
    EXPECT_EQ(p02().substr(0, std::strlen(c.words)), c.words);
  }
  RawClient client(hubvox.port());
  const int32_t h = client.Open("V24COM COM 1 5 9600 8 1 2 DTR 1000");
  hubvox.SetCode(5, "u98", 16);
  // u98 (group 250, code 98) = 12 through the link.
  const Bytes f = client.Data(h, Frame232(Request(99, 17, {3, 1, 98, 250, 2, 0, 12, 0}), 0));
  ASSERT_GT(f.size(), 4u);
  EXPECT_EQ(hubvox.GetCode(5, "u98"), 12);
  EXPECT_EQ(p02().substr(0, 20), "185 1850 5500 10 19 ");
  // The data initialization puts the factory capacity 16 back, and with it
  // the words of its step.
  hubvox.Must("initbusy 5 0");
  client.Data(h, Frame232(Request(99, 17, {3, 1, 3, 4, 2, 0, 1, 0}), 0));  // H03 = 1
  client.Data(h, Frame232(Request(99, 0, {3, 1, 98, 250}), 0));            // a read ends it
  EXPECT_EQ(hubvox.GetCode(5, "u98"), 16);
  EXPECT_EQ(p02().substr(0, 17), "185 185 550 1 19 ");
}

// The sample drive keeps its alarms as Hubvox/SimDrive.ini [Alarm] says:
// read replies carry the alarm bit while an alarm is current, a write of
// S06 bit 15 resets it, a write of 1 to H94 empties the history.
TEST_F(HubvoxTest, AlarmsAreKeptResetAndClearedLikeTheDrives) {
  RawClient client(hubvox.port());
  int32_t h = client.Open("V24COM COM 1 5 9600 8 1 2 DTR 1000");
  auto exchange = [&](uint8_t sub, const Bytes& data) {
    Bytes f = client.Data(h, Frame232(Request(99, sub, data), 0));
    return f.size() > 4 ? Bytes(f.begin() + 3, f.end() - 1) : Bytes{};
  };
  auto readStatus = [&] { return Word(exchange(0, {3, 1, 96, 250, 4, 0}), 22); };  // u96
  EXPECT_EQ(readStatus(), 0);

  hubvox.SetCode(5, "M09", 4321);
  EXPECT_EQ(hubvox.Must("alarm 5 3"), "current=3 second=0 count=1 history=3,0,0,0");
  hubvox.SetCode(5, "M09", 1111);
  EXPECT_EQ(hubvox.Must("alarm 5 7 2"), "current=7 second=2 count=2 history=7,3,0,0");
  EXPECT_EQ(hubvox.GetCode(5, "X20"), 1111);  // data of the latest alarm
  EXPECT_EQ(hubvox.GetCode(5, "X30"), 4321);  // moved down with its alarm
  EXPECT_EQ(hubvox.GetCode(5, "M16"), 0x0207);
  EXPECT_EQ(readStatus(), 0x0001);

  // Monitor items the drive has come with the valid mark 0x80.
  Bytes m = exchange(33, {2, 0, 3, 1, 16, 8, 3, 1, 2, 0});  // M16 and F02, which it lacks
  ASSERT_EQ(m.size(), 28u);
  EXPECT_EQ(Word(m, 20), 0x0080);
  EXPECT_EQ(Word(m, 22), 0x0207);
  EXPECT_EQ(Word(m, 24), 0x2000);

  EXPECT_EQ(Word(exchange(17, {3, 1, 6, 7, 2, 0, 0x00, 0x80}), 22), 0);  // S06 = RST
  EXPECT_EQ(hubvox.Must("alarm 5"), "current=0 second=0 count=2 history=7,3,0,0");
  EXPECT_EQ(readStatus(), 0);
  EXPECT_EQ(Word(exchange(17, {3, 1, 94, 4, 2, 0, 1, 0}), 22), 0);  // H94 = 1
  EXPECT_EQ(hubvox.Must("alarm 5"), "current=0 second=0 count=0 history=0,0,0,0");
  EXPECT_EQ(hubvox.GetCode(5, "X30"), 0);
  EXPECT_EQ(hubvox.GetCode(5, "H94"), 0);
  EXPECT_EQ(hubvox.Command("alarm 5 0").rfind("error", 0), 0u);
}

TEST_F(HubvoxTest, StationsHaveDrivesOfTheirOwn) {
  hubvox.SetCode(5, "F07", 111);
  EXPECT_EQ(hubvox.GetCode(5, "F07"), 111);
  EXPECT_EQ(hubvox.GetCode(6, "F07"), 180);
  EXPECT_EQ(hubvox.GetCode(256, "u96"), 0xE034);
  hubvox.Must("reset");
  EXPECT_EQ(hubvox.GetCode(5, "F07"), 180);
}

// A drive of another model takes the definition of its version with the
// variant of its type word; one whose version the installation lacks keeps
// its codes and reads the new type and version.
TEST_F(HubvoxTest, ADriveBecomesAnotherModel) {
  EXPECT_EQ(hubvox.Must("model 5 0xE054 1100"), "definition=fnc_vx3t_1100a.csv");
  EXPECT_EQ(hubvox.GetCode(5, "u96"), 0xE054);
  EXPECT_EQ(hubvox.GetCode(5, "M23"), 0xE054);
  EXPECT_EQ(hubvox.GetCode(5, "W87"), 1100);
  EXPECT_EQ(hubvox.GetCode(5, "u97"), 4);  // region 5: variant 4
  EXPECT_EQ(hubvox.Command("get 5 F44").rfind("error", 0), 0u);  // added after 1100
  EXPECT_EQ(hubvox.GetCode(5, "E10"), 5);  // [Codes] come along
  EXPECT_EQ(hubvox.GetCode(256, "W87"), 1203);  // other stations keep theirs

  EXPECT_EQ(hubvox.Must("model 6 0xE034 5010"), "definition=fnc_vx3t_5010a.csv");
  EXPECT_EQ(hubvox.GetCode(6, "K69"), 1);

  hubvox.SetCode(7, "F07", 111);
  EXPECT_EQ(hubvox.Must("model 7 0x3034 50"), "definition=none");
  EXPECT_EQ(hubvox.GetCode(7, "u96"), 0x3034);
  EXPECT_EQ(hubvox.GetCode(7, "W87"), 50);
  EXPECT_EQ(hubvox.GetCode(7, "F07"), 111);

  for (const char* bad : {"model 5", "model 5 0xE034", "model 5 0xE034 10000", "model x 0xE034 1203"})
    EXPECT_EQ(hubvox.Command(bad).rfind("error ", 0), 0u) << bad;
  hubvox.Must("reset");
  EXPECT_EQ(hubvox.GetCode(5, "W87"), 1203);
}

TEST_F(HubvoxTest, ControlCommandsRejectWhatTheyCannotDo) {
  for (const char* bad : {"", "frobnicate", "set 5 F03", "set 5 Q03 1", "set 5 F02 1", "get x F03",
                          "fault nowhere noreply", "fault all sparkle", "fault all pending", "fault all noreply=3",
                          "fault all noreply times=0", "timing maybe", "lastmsg everything"}) {
    EXPECT_EQ(hubvox.Command(bad).rfind("error ", 0), 0u) << bad;
  }
  EXPECT_EQ(hubvox.Command("ping"), "ok");
}

TEST_F(HubvoxTest, FaultsApplyToTheirTargetAndWearOff) {
  RawClient client(hubvox.port());
  int32_t a = client.Open("V24COM COM 1 5 9600 8 1 2 DTR 20");
  int32_t b = client.Open("V24COM COM 1 6 9600 8 1 2 DTR 20");
  const Bytes frame = Frame232(Request(99, 0, {3, 1, 3, 0, 4, 0}), 0);
  hubvox.Must("fault station=5 noreply times=2");
  EXPECT_EQ(client.Data(a, frame), Bytes{});
  EXPECT_EQ(client.Data(b, frame).size(), 30u);
  EXPECT_EQ(client.Data(a, frame), Bytes{});
  EXPECT_EQ(client.Data(a, frame).size(), 30u);

  struct Case {
    const char* fault;
    size_t at;
    uint8_t value;
  } cases[] = {
      {"firstbyte=0x01", 3, 0x01},
      {"status=0x2000", 3 + 23, 0x20},
      {"pending=1", 3, 0x28},
  };
  for (const Case& c : cases) {
    hubvox.Must(std::string("fault channel=") + std::to_string(a) + " " + c.fault + " times=1");
    Bytes reply = client.Data(a, frame);
    ASSERT_GT(reply.size(), c.at) << c.fault;
    EXPECT_EQ(reply[c.at], c.value) << c.fault;
  }
  hubvox.Must("fault all badcheck times=1");
  Bytes bad = client.Data(b, frame);
  ASSERT_FALSE(bad.empty());
  EXPECT_NE(bad.back(), testsupport::SumCheckByte(Bytes(bad.begin(), bad.end() - 1)));
  hubvox.Must("fault all truncate=5 times=1");
  EXPECT_EQ(client.Data(b, frame).size(), 3u + 5u + 1u);
}

TEST_F(HubvoxTest, HeldAnswersWaitForTheNextClear) {
  RawClient held(hubvox.port());
  RawClient other(hubvox.port());
  int32_t a = held.Open("V24COM COM 1 5 9600 8 1 2 DTR 20");
  int32_t b = other.Open("V24COM COM 1 6 9600 8 1 2 DTR 20");
  const Bytes frame = Frame232(Request(99, 0, {3, 1, 3, 0, 4, 0}), 0);
  hubvox.Must("fault station=5 hold");
  std::atomic<bool> answered{false};
  Bytes reply;
  std::thread waiting([&] {
    reply = held.Data(a, frame);
    answered = true;
  });
  while (hubvox.Must("stats station=5").find("data=1") == std::string::npos)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Other stations go on meanwhile; the held answer is still due.
  EXPECT_EQ(other.Data(b, frame).size(), 30u);
  EXPECT_FALSE(answered.load());
  hubvox.Must("clear station=5");
  waiting.join();
  EXPECT_EQ(reply.size(), 30u);
  EXPECT_EQ(held.Data(a, frame).size(), 30u);
}

TEST_F(HubvoxTest, LineTimingTakesTheTimeOfTheLine) {
  RawClient client(hubvox.port());
  int32_t h = client.Open("V24COM COM 1 5 2400 8 1 2 DTR 20");
  const Bytes frame = Frame232(Request(99, 0, {3, 1, 3, 0, 4, 0}), 0);
  hubvox.Must("timing on");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Data(h, frame).size(), 30u);
  // 26 + 30 bytes at 2400 baud and 11 bits each: 256 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  hubvox.Must("timing off");
}

TEST_F(HubvoxTest, AnswersLongerThanOneMessageComeInPagesAndAreReadWhole) {
  RawClient client(hubvox.port());
  int32_t h = client.Open("V24COM COM 1 5 9600 8 1 2 DTR 100");
  const Bytes frame = Frame232(Request(99, 0, {3, 1, 3, 0, 4, 0}), 0);
  constexpr size_t kMessages = 3000;  // some 150,000 bytes of history
  for (size_t i = 0; i < kMessages; ++i) ASSERT_EQ(client.Data(h, frame).size(), 30u);

  // On the wire: full pages marked "more", then a last page without the mark.
  RawClient raw(hubvox.port());
  const std::string command = "history";
  Bytes page = raw.Exchange(0x70, Bytes(command.begin(), command.end()));
  size_t pages = 1, bytes = 0;
  while (page.size() >= 8 && page[3] == 0x01) {
    EXPECT_EQ(page.size(), 8u + 65535u);
    EXPECT_EQ(page[6] | (page[7] << 8), 65535);
    bytes += page.size() - 8;
    page = raw.Receive();
    ++pages;
  }
  ASSERT_GE(page.size(), 8u);
  EXPECT_EQ(page.size(), 8u + static_cast<size_t>(page[6] | (page[7] << 8)));
  bytes += page.size() - 8;
  EXPECT_EQ(pages, 3u);
  EXPECT_EQ(bytes, 3 + kMessages * (2 * frame.size() + 1) - 1);  // "ok " and one blank between frames

  std::vector<Bytes> history = hubvox.History();
  ASSERT_EQ(history.size(), kMessages);
  EXPECT_EQ(history.front(), frame);
  EXPECT_EQ(history.back(), frame);
}

TEST(HubvoxProgram, ServesAtMostItsCapOfConnectionsAndAdmitsAgainWhenOneCloses) {
  testsupport::HubvoxProcess hubvox({false, "", "", {"--max-clients", "3"}});
  ASSERT_TRUE(hubvox.started());
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<RawClient>(hubvox.port()));
    EXPECT_GT(held.back()->Open("V24COM COM 1 5 9600 8 1 2 DTR 100"), 0);
  }
  RawClient refused(hubvox.port());
  EXPECT_EQ(refused.Open("V24COM COM 1 6 9600 8 1 2 DTR 100"), -99);  // closed without an answer
  EXPECT_EQ(hubvox.Command("ping"), "error transport: no answer");
  held.pop_back();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string answer;
  while ((answer = hubvox.Command("ping")) != "ok" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(answer, "ok");
  EXPECT_GT(held.front()->Open("V24COM COM 1 7 9600 8 1 2 DTR 100"), 0);  // the held ones were served throughout
}

// Connections that hold no channel and send nothing are closed after the
// idle time, so that they cannot keep a client with work out for good; one
// with an open channel stays however long it rests.
TEST(HubvoxProgram, ClosesConnectionsThatHoldNoChannelAndSendNothing) {
  testsupport::HubvoxProcess hubvox({false, "", "", {"--max-clients", "3", "--idle-ms", "300"}});
  ASSERT_TRUE(hubvox.started());
  RawClient working(hubvox.port());
  ASSERT_GT(working.Open("V24COM COM 1 5 9600 8 1 2 DTR 100"), 0);
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 2; ++i) idle.push_back(std::make_unique<RawClient>(hubvox.port()));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string answer;
  while ((answer = hubvox.Command("ping")) != "ok" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(answer, "ok");
  // Each is closed once it has rested its own idle time; a message sent to
  // find out would count as work, so the test only listens.
  for (auto& client : idle) EXPECT_TRUE(client->WaitForClose(10000));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_GT(working.Open("V24COM COM 1 7 9600 8 1 2 DTR 100"), 0);
}

TEST(HubvoxProgram, ClosesAConnectionWhoseMessageStopsHalfWayButNotAnIdleOne) {
  testsupport::HubvoxProcess hubvox({false, "", "", {"--stall-ms", "200"}});
  ASSERT_TRUE(hubvox.started());
  RawClient idle(hubvox.port());
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(hubvox.port()));
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const uint8_t half[5] = {0xFF, 0x00, 0x10, 0x00, 0x00};  // five bytes of an open's header
  ASSERT_EQ(::send(fd, half, sizeof half, MSG_NOSIGNAL), 5);
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 10000), 1);
  uint8_t byte = 0;
  EXPECT_EQ(::recv(fd, &byte, 1, 0), 0);  // hubvox closed it
  ::close(fd);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_GT(idle.Open("V24COM COM 1 5 9600 8 1 2 DTR 100"), 0);
}

}  // namespace

// The drive runs as the link commands it: direction bits of S06, the speed
// S01 per unit of F03 with the link's ramp times, a stop ramps it down.
TEST_F(HubvoxTest, DriveFollowsTheLinkCommands) {
  constexpr int kStation = 3;
  hubvox.SetCode(kStation, "y99", 3);     // speed and run command from the link
  hubvox.SetCode(kStation, "S08", 20);    // 0.2 s from 0 to F03 (1500 r/min)
  hubvox.SetCode(kStation, "S09", 40);    // 0.4 s back
  hubvox.SetCode(kStation, "S01", 10000);  // half the maximum speed
  hubvox.SetCode(kStation, "S06", 1);     // forward
  EXPECT_EQ(hubvox.GetCode(kStation, "M14") & 0x3, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(hubvox.GetCode(kStation, "W05"), 0x4000 | 7500);  // 750 r/min: range 1, steps of 0.1
  EXPECT_EQ(hubvox.GetCode(kStation, "M09"), 2500);          // 25 Hz with 4 poles
  EXPECT_GT(hubvox.GetCode(kStation, "M11"), 0);

  hubvox.SetCode(kStation, "S06", 3);  // both directions: a stop
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(hubvox.GetCode(kStation, "W05"), 0);
  EXPECT_EQ(hubvox.GetCode(kStation, "M14") & 0x3, 0);
  EXPECT_EQ(hubvox.GetCode(kStation, "M11"), 0);

  hubvox.SetCode(kStation, "S06", 2);  // reverse; the same speed backwards
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(hubvox.GetCode(kStation, "M14") & 0x3, 2);
  EXPECT_EQ(hubvox.GetCode(kStation, "W05"), 0x4000 | 7500);

  // Without the run command from the link (y99 = 1) the drive stops.
  hubvox.SetCode(kStation, "y99", 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(hubvox.GetCode(kStation, "W05"), 0);
}

TEST_F(HubvoxTest, AnAlarmTripsTheDriveAndTheLinkResetsIt) {
  constexpr int kStation = 4;
  hubvox.SetCode(kStation, "y99", 3);
  hubvox.SetCode(kStation, "S01", 20000);
  hubvox.SetCode(kStation, "S06", 1);
  EXPECT_EQ(hubvox.GetCode(kStation, "M14") & 0x1, 1);
  hubvox.SetCode(kStation, "M16", 0x0107);  // alarm 7, the first so far
  EXPECT_EQ(hubvox.GetCode(kStation, "W05"), 0);
  EXPECT_EQ(hubvox.GetCode(kStation, "M14") & 0x0800, 0x0800);
  hubvox.SetCode(kStation, "S11", 1);
  EXPECT_EQ(hubvox.GetCode(kStation, "M16"), 0x0100);
  EXPECT_EQ(hubvox.GetCode(kStation, "S11"), 0);
}

TEST_F(HubvoxTest, StationsAnswerWithValuesOfTheirOwn) {
  EXPECT_NE(hubvox.GetCode(1, "M38"), hubvox.GetCode(2, "M38"));
}
