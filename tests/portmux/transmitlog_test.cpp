// The frame log "ComInf.txt", switched on by the marker "PELVOK.ONC".
#include <regex>

#include "paths.h"
#include "portmuxfixture.h"

namespace portmuxtest {
namespace {

// Its tests use the fixture's private program folder, so the marker and "ComInf.txt" exist only if
// a test writes them there.
class TransmitLogTest : public PortmuxTest {
 protected:
  std::string LogPath() { return folder.file("ComInf.txt"); }
};

TEST_F(TransmitLogTest, NothingIsWrittenWithoutTheMarker) {
  int handle = Open("COM1 9600 1 1000 DTR 5");
  Bytes reply;
  ASSERT_EQ(Send(handle, 5, ReadF03Request(), reply), 0);
  EXPECT_FALSE(platform::FileExists(LogPath()));
}

// The second header byte is the request length plus one, as the data-message test builds it: 16 +
// 1 = 0x11. With 3 header bytes, 16 data bytes and the sum byte, that makes the 20 bytes logged.
TEST_F(TransmitLogTest, EntryHoldsTheFrameInLinesOfSixteen) {
  testsupport::WriteFile(folder.file("PELVOK.ONC"), "");
  int handle = Open("COM1 9600 1 20 DTR 5");
  const Bytes request(16, 0x01);  // a 20-byte frame in mode 0
  // With no reply and one retry, the send fails; a 20 ms time-out keeps the failed exchange short.
  hubvox.Fault("all", "noreply");
  Bytes reply;
  Send(handle, 5, request, reply);
  const std::string log = testsupport::ReadFile(LogPath());
  // The frame prints as 16 bytes per line, with a colon between the eighth and ninth. So 20 bytes
  // give a full line of 16 and then a line of 4.
  const std::regex entry(
      "\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d CRSSystemCom::transmit\\[retry:0,ret:1\\]\r\n\r\n"
      " Data Size 20 \\[BYTE\\]\r\n"
      " 5a 11 00 01 01 01 01 01:01 01 01 01 01 01 01 01\r\n"
      " 01 01 01 df\r\n"
      "\r\n");
  EXPECT_TRUE(std::regex_search(log, entry)) << log;
  // Retry 1 follows as its own entry.
  EXPECT_NE(log.find("CRSSystemCom::transmit[retry:1,ret:1]"), std::string::npos);
}

TEST_F(TransmitLogTest, NinthByteOfAShortLastLineGetsTheColon) {
  testsupport::WriteFile(folder.file("pelvok.onc"), "");  // the marker is found without regard to case
  int handle = Open("COM1 9600 0 1000 DTR 5");
  Bytes reply;
  // The frame is 22 request bytes, 3 header bytes and the sum byte, which is 26. The last line
  // holds 26 - 16 = 10 bytes.
  ASSERT_EQ(Send(handle, 5, ReadF03Request(), reply), 0);  // 26-byte frame
  const std::string log = testsupport::ReadFile(LogPath());
  EXPECT_NE(log.find(" Data Size 26 [BYTE]\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\n 01 06 00 03 01 03 00 04:00 ee\r\n\r\n"), std::string::npos) << log;  // ten bytes, a colon before the ninth
}

TEST_F(TransmitLogTest, LogOfTwoMillionBytesStartsAnew) {
  testsupport::WriteFile(folder.file("PELVOK.ONC"), "");
  int handle = Open("COM1 9600 0 1000 DTR 5");
  Bytes reply;
  // Below 2000000 bytes the entry is appended, so the log grows past its old size. At exactly
  // 2000000 the log is started anew and holds only the new entry.
  for (long long size : {1999999LL, 2000000LL}) {
    testsupport::WriteFile(LogPath(), std::string(static_cast<size_t>(size), 'x'));
    ASSERT_EQ(Send(handle, 5, ReadF03Request(), reply), 0);
    const std::string log = testsupport::ReadFile(LogPath());
    if (size < 2000000) EXPECT_GT(log.size(), static_cast<size_t>(size));
    else EXPECT_LT(log.size(), 1000u);
  }
}

}  // namespace
}  // namespace portmuxtest
