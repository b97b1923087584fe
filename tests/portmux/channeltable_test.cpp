// The channel table: sharing, slots, transport kinds and handles.
#include "portmuxfixture.h"

namespace portmuxtest {
namespace {

// Reads the number after "open=" in a stats reply such as "open=1 close=0 data=1"; atoi stops at
// the blank.
int OpensSeen(testsupport::HubvoxProcess& hubvox) {
  std::string stats = hubvox.Must("stats");
  return std::atoi(stats.c_str() + stats.find("open=") + 5);
}

TEST_F(PortmuxTest, SameKeyAndStationShareOneChannelUntilTheLastClose) {
  int a = Open("COM1 9600 1 1000 DTR 5");
  // The same text names the same port and station, so it gets the first handle back and sends no
  // second open.
  int b = Open("COM1 9600 1 1000 DTR 5");
  EXPECT_EQ(a, b);
  EXPECT_EQ(OpensSeen(hubvox), 1);

  // While a user remains, CommClose returns 1; only the last close returns 0 and sends the close.
  EXPECT_EQ(CommClose(a), 1);  // a user remains
  Bytes reply;
  EXPECT_EQ(Send(a, 5, ReadF03Request(), reply), 0);
  // The send through the shared channel was counted as data, and no close was sent.
  EXPECT_EQ(hubvox.Must("stats"), "open=1 close=0 data=1");

  EXPECT_EQ(CommClose(a), 0);
  EXPECT_EQ(hubvox.Must("stats"), "open=1 close=1 data=1");
  int kind = 0;
  // After the last close, the handle is no longer valid, and any further close also fails.
  EXPECT_EQ(GetCommMethod(a, &kind), 1);
  EXPECT_EQ(CommClose(a), 1);
}

TEST_F(PortmuxTest, OtherStationOnTheSamePortTakesItsOwnSlot) {
  int a = Open("COM1 9600 1 1000 DTR 5");
  // Only the station differs, yet it takes a new slot and sends its own open.
  int b = Open("COM1 9600 1 1000 DTR 6");
  EXPECT_NE(a, b);
  EXPECT_EQ(OpensSeen(hubvox), 2);
}

TEST_F(PortmuxTest, UsbOpensShareOneSlotAndKeepTheFirstTimeout) {
  int a = Open("USB 1 500");
  int b = Open("USB 1 900");
  // Every USB open shares the first one's slot, whatever its numbers.
  int c = Open("USB 7 1200");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_EQ(OpensSeen(hubvox), 1);
  Bytes open = LastMessage("open");
  ASSERT_GE(open.size(), 12u);
  // The timeout is read as little-endian bytes 8 and 9 of the open message: 500 is 0xF4 + (0x01 <<
  // 8), taken from the first open.
  EXPECT_EQ(open[8] | (open[9] << 8), 500);
  int kind = 0;
  EXPECT_EQ(GetCommMethod(a, &kind), 0);
  EXPECT_EQ(kind, kPortmuxUsb);
}

TEST_F(PortmuxTest, TheThirtyThirdChannelIsRefused) {
  // Fills every slot, one station each.
  for (int station = 1; station <= kPortmuxSlotCount; ++station) Open("COM1 9600 0 100 DTR " + std::to_string(station));
  int handle = 7;
  // A refused open returns 1, overwrites the handle with -1 and sends no open.
  EXPECT_EQ(CommOpen("COM1 9600 0 100 DTR 99", &handle), 1);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(OpensSeen(hubvox), kPortmuxSlotCount);
  // An existing pair still shares its slot.
  EXPECT_EQ(CommOpen("COM1 9600 0 100 DTR 3", &handle), 0);
}

TEST_F(PortmuxTest, UnreadableTextsAreRefusedBeforeAnyMessage) {
  // Each text fails to parse, so none of them may reach hubvox.
  const char* texts[] = {
      "COM1",                              // no blank
      "COM1 ",                             // nothing after it
      "COM1 9600 1 1000 DTR",              // station missing
      "COM1 9600 x 1000 DTR 5",            // not a number
      "COM1 9600 1 99999999999 DTR 5",     // beyond 32 bits
      "USB 1",                             // USB needs two numbers
      "COM99 9600 1 1000 DTR 5",           // no transport kind for the port
  };
  for (const char* text : texts) {
    int handle = 3;
    EXPECT_EQ(CommOpen(text, &handle), 1) << text;
    EXPECT_EQ(handle, -1) << text;
  }
  EXPECT_EQ(OpensSeen(hubvox), 0);
  int handle = 0;
  // A null text is refused as well.
  EXPECT_EQ(CommOpen(nullptr, &handle), 1);
}

TEST_F(PortmuxTest, TransportKindComesFromTheFormSection) {
  // The FORM section of CommInf.ini in the fixture folder maps each port name to a transport kind.
  testsupport::WriteFile(folder.file("CommInf.ini"),
                         "[FORM]\r\nCOM3=RS232C\r\nCOM4=RS485\r\nCOM5=rs232c\r\nUSB=RS485\r\n");
  struct Case {
    const char* text;
    int status;
    int kind;
  } cases[] = {
      {"COM3 9600 1 100 DTR 1", 0, kPortmuxRs232c},
      {"COM4 9600 1 100 DTR 1", 0, kPortmuxRs485},
      {"COM5 9600 1 100 DTR 1", 1, 0},  // values are compared exactly
      {"COM6 9600 1 100 DTR 1", 1, 0},  // not listed
      {"USB 1 100", 0, kPortmuxRs485},  // a FORM entry overrides the USB class
  };
  for (const Case& c : cases) {
    int handle = -1;
    EXPECT_EQ(CommOpen(c.text, &handle), c.status) << c.text;
    int kind = 0;
    if (c.status == 0) {
      EXPECT_EQ(GetCommMethod(handle, &kind), 0);
      EXPECT_EQ(kind, c.kind) << c.text;
    }
  }
}

TEST_F(PortmuxTest, BadHandlesFailWithoutSideEffects) {
  uint8_t request[4] = {1, 2, 3, 4}, reply[kPortmuxReplyBufferSize];
  int length = 0, kind = 42;
  // None of these handles was opened, and the list covers both in-range and out-of-range values.
  for (int handle : {-1, 0, 31, 32}) {
    EXPECT_EQ(CommSend(handle, 1, request, 4, reply, &length, nullptr), 1);
    EXPECT_EQ(CommClose(handle), 1);
    EXPECT_EQ(GetCommMethod(handle, &kind), 1);
  }
  // Failed calls leave the output argument untouched.
  EXPECT_EQ(kind, 42);
  EXPECT_EQ(hubvox.DataMessages(), 0);
}

TEST_F(PortmuxTest, RefusedOpenFreesTheSlot) {
  // hubvox refuses the open for station 5.
  hubvox.Fault("station=5", "refuseopen");
  int handle = 0;
  EXPECT_EQ(CommOpen("COM1 9600 1 1000 DTR 5", &handle), 1);
  EXPECT_EQ(handle, -1);
  int kind = 0;
  // Slot 0 is not left taken by the refused open.
  EXPECT_EQ(GetCommMethod(0, &kind), 1);
  hubvox.ClearFaults();
  // The same open now succeeds with handle 0, which shows that the slot was freed.
  EXPECT_EQ(Open("COM1 9600 1 1000 DTR 5"), 0);
}

TEST_F(PortmuxTest, NoManagerMeansNoChannel) {
  const int port = hubvox.port();
  hubvox.Stop();
  // The port hubvox had is free now; nothing listens there.
  testsupport::ScopedEnv samePort("TAVREL_HUBVOX_PORT", std::to_string(port));
  int handle = 0;
  EXPECT_EQ(CommOpen("COM1 9600 1 1000 DTR 5", &handle), 1);
  EXPECT_EQ(handle, -1);
}

}  // namespace
}  // namespace portmuxtest
