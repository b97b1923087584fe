// The request header, the raw exchange and opening links.
#include "linqorfixture.h"

namespace linqortest {
namespace {

std::string LastOpenText(testsupport::HubvoxProcess& hubvox, uint32_t* timeout = nullptr) {
  Bytes msg = hubvox.LastMessage("open");
  if (msg.size() < 13) return {};
  if (timeout) *timeout = msg[8] | (msg[9] << 8) | (msg[10] << 16) | (static_cast<uint32_t>(msg[11]) << 24);
  return std::string(reinterpret_cast<const char*>(&msg[12]));
}

stOncOpenParam Record(const char* port, const char* baud, const char* retries, const char* timeout, int flow,
                      int station) {
  stOncOpenParam p{};
  std::snprintf(p.port, sizeof p.port, "%s", port);
  std::snprintf(p.baud, sizeof p.baud, "%s", baud);
  std::snprintf(p.retries, sizeof p.retries, "%s", retries);
  std::snprintf(p.timeout, sizeof p.timeout, "%s", timeout);
  p.flow = flow;
  p.station = station;
  p.handle = -7;
  return p;
}

TEST_F(LinqorTest, OpenRecordBecomesTheOpenText) {
  struct Case {
    stOncOpenParam record;
    const char* managerText;  // what hubvox receives for the transport's open text
    uint32_t timeout;
  } cases[] = {
      {Record("USB", "9600", "3", "500", 0, 3), "INVUSB 0", 500},  // baud, retries, flow not used
      {Record("COM2", "19200", "3", "1000", 1, 7), "V24COM COM 2 7 19200 8 1 2 RTS 1000", 1000},
      {Record("COM3", "4800", "0", "250", 5, 9), "V24COM COM 3 9 4800 8 1 2  250", 250},  // no flow word
      {Record("COM4", "9600", "1", "100", 0, 11), "V24COM COM 4 11 9600 8 1 2 DTR 100", 100},
  };
  for (Case& c : cases) {
    ASSERT_EQ(Onc_Net_Open_General(&c.record), 0) << c.managerText;
    EXPECT_GE(c.record.handle, 0);
    uint32_t timeout = 0;
    EXPECT_EQ(LastOpenText(hubvox, &timeout), c.managerText);
    EXPECT_EQ(timeout, c.timeout);
    EXPECT_EQ(Onc_Net_Close(c.record.handle), 0);
  }
}

TEST_F(LinqorTest, FailedOpenLeavesTheHandleField) {
  stOncOpenParam p = Record("COM99", "9600", "1", "100", 0, 5);  // no transport kind
  EXPECT_EQ(Onc_Net_Open_General(&p), 1);
  EXPECT_EQ(p.handle, -7);
  // Text fields that fill all 20 bytes are read without running past them.
  std::memset(p.port, 'C', sizeof p.port);
  EXPECT_EQ(Onc_Net_Open_General(&p), 1);
  EXPECT_EQ(Onc_Net_Open_General(nullptr), 1);
}

TEST_F(LinqorTest, OpenFromTextsUsesNoFlowWord) {
  int h = -1;
  ASSERT_EQ(Onc_Net_Open("COM6", "2400", "2", "300", 12, &h), 0);
  EXPECT_EQ(LastOpenText(hubvox), "V24COM COM 6 12 2400 8 1 2  300");
  EXPECT_EQ(Onc_Net_Close(h), 0);
  EXPECT_EQ(Onc_Net_Open("COM6", "2400", "x", "300", 12, &h), 1);
}

TEST_F(LinqorTest, CloseReportsOnlyTheLastUser) {
  int second = -1;
  ASSERT_EQ(Onc_Net_Open("COM1", "38400", "0", "20", kStation, &second), 0);
  EXPECT_EQ(second, handle);
  EXPECT_EQ(Onc_Net_Close(handle), 1);  // the link stays for its other user
  EXPECT_EQ(Onc_Net_Close(handle), 0);
  EXPECT_EQ(Onc_Net_Close(handle), 1);
}

TEST_F(LinqorTest, FixedHeaderBytes) {
  unsigned char header[16];
  std::memset(header, 0xAA, sizeof header);
  SetFixedHeaderData(header, handle);
  EXPECT_EQ(Bytes(header, header + 16),
            (Bytes{0xFF, 0x7A, 0x00, 0x00, 0x11, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0xAA, 0x00, 0x01, 0xAA, 0xAA}));
  // The handle is taken modulo 65,536.
  std::memset(header, 0xAA, sizeof header);
  SetFixedHeaderData(header, handle + 65536);
  EXPECT_EQ(header[1], 0x7A);
  // A free slot has no transport kind: bytes 1 to 3 stay.
  std::memset(header, 0xAA, sizeof header);
  SetFixedHeaderData(header, 30);
  EXPECT_EQ(Bytes(header, header + 4), (Bytes{0xFF, 0xAA, 0xAA, 0xAA}));
}

TEST_F(LinqorTest, RawExchangeMapsTheCheckMode) {
  const Bytes request = Join({Header(99, 0, 6), {3, 1, 3, 0, 4, 0}});
  for (short mode : {0, 1, 2, 7}) {
    unsigned char reply[256] = {};
    EXPECT_EQ(CommExecProc(handle, kStation, request.data(), static_cast<unsigned short>(request.size()), reply, mode),
              0);
    EXPECT_EQ(Word(reply + 24), 1500);
    std::vector<Bytes> frames = hubvox.History();
    ASSERT_FALSE(frames.empty()) << mode;
    const Bytes& frame = frames.back();
    // A check byte only in modes 0 and 1; any other mode value sends none.
    EXPECT_EQ(frame.size(), request.size() + 3 + (mode == 0 || mode == 1 ? 1 : 0)) << mode;
  }
}

}  // namespace
}  // namespace linqortest
