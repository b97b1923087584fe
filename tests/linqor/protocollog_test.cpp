// The per-call log, switched on by "KEMRIN.ONC" in the program folder.
#include <regex>

#include "linqorfixture.h"
#include "paths.h"

namespace linqortest {
namespace {

// Adds helpers over the shared set-up: the marker file, and the log of each call, kept as a file
// named after the call with ".txt" in the program folder.
class ProtocolLogTest : public LinqorTest {
 protected:
  // The marker is written empty, so only its presence is what these tests rely on to switch the
  // log on.
  void MarkerOn() { testsupport::WriteFile(folder.file("KEMRIN.ONC"), ""); }
  std::string Log(const char* call) { return testsupport::ReadFile(folder.file(std::string(call) + ".txt")); }
  bool LogExists(const char* call) { return platform::FileExists(folder.file(std::string(call) + ".txt")); }
};

// The call's result is not checked here: whatever it returns, no file of that name may appear
// while the marker is absent.
TEST_F(ProtocolLogTest, NothingIsWrittenWithoutTheMarker) {
  unsigned char reply[4];
  Onc_Primitive_Acs(handle, kStation, 99, 0, 3, 1, 3, 0, 0, nullptr, 0, nullptr, 4, reply);
  EXPECT_FALSE(LogExists("Onc_Primitive_Acs"));
}

TEST_F(ProtocolLogTest, MonitorReadEntry) {
  MarkerOn();
  const Bytes items = {1, 0, 3, 1, 23, 8};  // M23
  short status = 0;
  unsigned char data[6];
  ASSERT_EQ(Onc_Mon_Rd(handle, kStation, items.data(), &status, data), 0);
  // The headings are the English texts 44004 to 44010; the request part is
  // the first count x 4 + 2 bytes of the request, the reply part the
  // reply's length field (8) in bytes from offset 16.
  const std::regex entry(
      "\\*{37}>>>\r\n"
      "\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d  Result: 0\r\n"
      "Request: 6 bytes\r\n"
      "Request bytes:\r\n"
      "0xFF 0x7A 0x00 0x00 0x11 0x00 \r\n\r\n"
      "Reply: 8 bytes\r\n"
      "Reply bytes:\r\n"
      "0x00 0x00 0x01 0x00 0x80 0x00 0x34 0xE0 \r\n"
      "<<<\\*{37}\r\n\r\n");
  // regex_match needs the whole file to match, so the fresh folder must hold no earlier log and
  // the call must write exactly one entry.
  const std::string log = Log("Onc_Mon_Rd");
  EXPECT_TRUE(std::regex_match(log, entry)) << log;
}

// Each call writes its own file; an empty request or reply is shown by an indented placeholder
// line in place of the bytes heading.
TEST_F(ProtocolLogTest, EntriesWithoutBytesAndOneFilePerCall) {
  MarkerOn();
  unsigned char status[2];
  Onc_Trace_Stop(handle, kStation, status);
  const std::string log = Log("Onc_Trace_Stop");
  EXPECT_NE(log.find("Request: 0 bytes\r\n  (no request data)\r\n\r\nReply: 2 bytes\r\nReply bytes:\r\n0x00 0x00 \r\n"),
            std::string::npos)
      << log;

  // One word written: its two data bytes form the request part, and the write's reply carries no
  // data.
  const unsigned char words[2] = {0x10, 0x00};
  Onc_PhysicalAdrs_Wt(handle, kStation, 0x100, 1, words);
  EXPECT_NE(Log("Onc_PhysicalAdrs_Wt").find("Request: 2 bytes\r\nRequest bytes:\r\n0x10 0x00 \r\n\r\nReply: 0 bytes\r\n  (no reply data)\r\n"),
            std::string::npos);

  const unsigned char table[6] = {3, 1, 3, 0, 16, 0};
  short st = 0;
  unsigned char out[16];
  Onc_FuncTable_Rd(handle, kStation, table, &st, out);
  EXPECT_NE(Log("Onc_FuncTable_Rd").find("Request: 22 bytes"), std::string::npos);
  EXPECT_NE(Log("Onc_FuncTable_Rd").find("Reply: 6 bytes"), std::string::npos);

  // The trace parameter write logs its own entry and that of the access it uses.
  const unsigned char block[30] = {};
  // The write goes through Onc_Primitive_Acs, so two files get an entry, each with its own byte
  // counts.
  Onc_TracePara_Wt(handle, kStation, 30, block);
  EXPECT_NE(Log("Onc_TracePara_Wt").find("Request: 30 bytes"), std::string::npos);
  EXPECT_NE(Log("Onc_Primitive_Acs").find("Request: 52 bytes"), std::string::npos);
  EXPECT_NE(Log("Onc_Primitive_Acs").find("Reply: 23 bytes"), std::string::npos);
}

// Failure is handled differently per call: the real trace read returns 0xFFFF and leaves no file,
// while the trace start returns 1 and still logs that result.
TEST_F(ProtocolLogTest, FailedTraceReadsWriteNoEntry) {
  MarkerOn();
  hubvox.Fault("all", "noreply");
  unsigned char out[82];
  EXPECT_EQ(Onc_RealTraceDat_Rd(handle, kStation, 0, 0, 82, out), 0xFFFF);
  EXPECT_FALSE(LogExists("Onc_RealTraceDat_Rd"));
  unsigned char status[2];
  EXPECT_EQ(Onc_Trace_Start(handle, kStation, status), 1);
  EXPECT_NE(Log("Onc_Trace_Start").find("Result: 1"), std::string::npos);
}

// The file is rewritten before each call, so the two sizes are independent. At 1,999,999 bytes the
// entry is appended and the file grows; at 2,000,000 it is replaced by a file of one short entry,
// under 1,000 bytes.
TEST_F(ProtocolLogTest, LogOfTwoMillionBytesStartsAnew) {
  MarkerOn();
  unsigned char status[2];
  for (long long size : {1999999LL, 2000000LL}) {
    testsupport::WriteFile(folder.file("Onc_Trace_Stop.txt"), std::string(static_cast<size_t>(size), 'x'));
    Onc_Trace_Stop(handle, kStation, status);
    const size_t now = Log("Onc_Trace_Stop").size();
    if (size < 2000000) EXPECT_GT(now, static_cast<size_t>(size));
    else EXPECT_LT(now, 1000u);
  }
}

}  // namespace
}  // namespace linqortest
