// The messages between the transport and the message manager, byte by byte.
#include <chrono>
#include <thread>

#include "portmuxfixture.h"

namespace portmuxtest {
namespace {

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST_F(PortmuxTest, OpenMessageCarriesTimeoutAndText) {
  struct Case {
    const char* openText;
    uint32_t timeout;
    const char* message;
  } cases[] = {
      {"COM1 9600 1 1000 DTR 5", 1000, "V24COM COM 1 5 9600 8 1 2 DTR 1000"},
      {"COM12 19200 3 250 RTS 17", 250, "V24COM COM 12 17 19200 8 1 2 RTS 250"},
      {"COM2 4800 0 2  9", 2, "V24COM COM 2 9 4800 8 1 2  2"},  // empty flow word
      {"USB 9 700", 700, "INVUSB 0"},
  };
  for (const Case& c : cases) {
    int handle = Open(c.openText);
    Bytes text = Text(c.message);
    text.push_back(0);
    Bytes expected = Concat({{0xFF, 0x00, 0x10, 0x00, 0x00, 0x00, static_cast<uint8_t>(text.size() + 4), 0x00},
                             {static_cast<uint8_t>(c.timeout), static_cast<uint8_t>(c.timeout >> 8), 0, 0},
                             text});
    EXPECT_EQ(LastMessage("open"), expected) << c.openText;
    EXPECT_EQ(CommClose(handle), 0);
  }
}

TEST_F(PortmuxTest, CloseAndDataMessagesCarryTheManagerHandle) {
  int handle = Open("COM1 9600 1 1000 DTR 5");
  std::string channels = hubvox.Must("channels");
  const uint8_t managerHandle = static_cast<uint8_t>(std::atoi(channels.c_str()));
  ASSERT_GT(managerHandle, 0);

  Bytes reply;
  ASSERT_EQ(Send(handle, 5, ReadF03Request(), reply), 0);
  Bytes frame = Concat({{0x5A, 23, 0}, ReadF03Request()});
  frame.push_back(SumCheckByte(frame));
  EXPECT_EQ(LastMessage("data"),
            Concat({{0xFF, 0, 0x50, 0, 0, 0, static_cast<uint8_t>(frame.size() + 4), 0}, {managerHandle, 0, 0, 0}, frame}));

  EXPECT_EQ(CommClose(handle), 0);
  EXPECT_EQ(LastMessage("close"), (Bytes{0xFF, 0, 0x20, 0, 0, 0, 4, 0, managerHandle, 0, 0, 0}));
}

TEST_F(PortmuxTest, UnconfirmedCloseIsSentElevenTimesAndStillFreesTheSlot) {
  int handle = Open("COM1 9600 1 1000 DTR 5");
  hubvox.Fault("all", "closetype=0x50");  // the reply echoes another type
  EXPECT_EQ(CommClose(handle), 1);
  EXPECT_EQ(hubvox.Must("stats"), "open=1 close=11 data=0");
  int kind = 0;
  EXPECT_EQ(GetCommMethod(handle, &kind), 1);
}

TEST_F(PortmuxTest, SilentManagerEndsTheExchangeWithinItsTimeLimit) {
  int handle = Open("COM1 38400 0 50 DTR 5");
  hubvox.Fault("all", "mute");
  Bytes reply;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Send(handle, 5, ReadF03Request(), reply), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// A manager that is alive but stopped answering (frozen, hung): every call
// ends within the bound README.md states, and the close is not repeated.
TEST_F(PortmuxTest, FrozenManagerEndsEveryCallWithinTheBound) {
  struct Case {
    const char* openText;
    int retries, timeoutMs, baud;
  } cases[] = {
      {"COM1 38400 0 50 DTR 5", 0, 50, 38400},
      {"COM1 9600 1 200 DTR 5", 1, 200, 9600},
      {"COM1 19200 3 100 DTR 5", 3, 100, 19200},
      {"USB 9 300", 1, 300, 9600},  // USB keeps one retry and the link's default baud rate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.openText);
    hubvox.Must("reset");
    const int handle = Open(c.openText);
    Bytes reply;
    ASSERT_EQ(Send(handle, 5, ReadF03Request(), reply), 0);
    const auto bound = testsupport::SilentManagerBound(c.retries, c.timeoutMs, c.baud);
    {
      testsupport::FrozenHubvox frozen(hubvox);
      auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(Send(handle, 5, ReadF03Request(), reply), 1);
      EXPECT_LE(std::chrono::steady_clock::now() - start, bound);
      start = std::chrono::steady_clock::now();
      EXPECT_EQ(CommClose(handle), 1);  // not confirmed
      EXPECT_LE(std::chrono::steady_clock::now() - start, bound);
    }
    int kind = 0;
    EXPECT_EQ(GetCommMethod(handle, &kind), 1);  // the slot is free all the same
    // The thawed manager reads the close that waited in its socket on the
    // link's own thread; count it before the next case resets the counters,
    // or it lands in that case's count.
    auto closes = [&] {
      const std::string stats = hubvox.Must("stats");
      return std::atoi(stats.c_str() + stats.find("close=") + 6);
    };
    const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (closes() < 1 && std::chrono::steady_clock::now() < settle)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_LE(closes(), 1) << hubvox.Must("stats");
  }
}

// A manager that ended (killed) answers nothing ever again: every call fails
// at once, not after its retries and their pauses.
TEST_F(PortmuxTest, AKilledManagerFailsEveryCallAtOnce) {
  struct Case {
    const char* openText;  // retries x time-out would cost 10 s
  } cases[] = {{"COM1 9600 5 2000 DTR 5"}, {"COM1 38400 10 1000 DTR 5"}, {"USB 9 10000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.openText);
    testsupport::HubvoxProcess ending;  // the fixture's manager stays for the other tests
    ASSERT_TRUE(ending.started());
    int handle = Open(c.openText);
    Bytes reply;
    ASSERT_EQ(Send(handle, 5, ReadF03Request(), reply), 0);
    ending.Kill();
    for (int call = 0; call < 2; ++call) {
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(Send(handle, 5, ReadF03Request(), reply), 1);
      EXPECT_LE(std::chrono::steady_clock::now() - start, testsupport::kEndedManagerBound) << "send " << call;
    }
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CommClose(handle), 1);
    EXPECT_LE(std::chrono::steady_clock::now() - start, testsupport::kEndedManagerBound);
    int kind = 0;
    EXPECT_EQ(GetCommMethod(handle, &kind), 1);  // the slot is free
    start = std::chrono::steady_clock::now();
    EXPECT_NE(CommOpen(c.openText, &handle), 0);
    EXPECT_LE(std::chrono::steady_clock::now() - start, testsupport::kEndedManagerBound);
  }
}

TEST_F(PortmuxTest, LateReplyIsNotTakenForTheNextOne) {
  int handle = Open("COM1 38400 0 50 DTR 5");
  hubvox.Must("fault all delay=3500 times=1");
  Bytes reply;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Send(handle, 5, ReadF03Request(), reply), 1);
  hubvox.SetCode(5, "F03", 1234);
  // The late answer (F03 = 1500) arrives meanwhile; this exchange must get its own.
  std::this_thread::sleep_until(start + std::chrono::milliseconds(4000));
  ASSERT_EQ(Send(handle, 5, ReadF03Request(), reply), 0);
  ASSERT_EQ(reply.size(), 26u);
  EXPECT_EQ(reply[24] | (reply[25] << 8), 1234);
}

}  // namespace
}  // namespace portmuxtest
