// Device frames, check bytes, retries and follow-up requests.
#include "portmuxfixture.h"

namespace portmuxtest {
namespace {

// The reply of the simulated drive to ReadF03Request() with F03 = 1500.
Bytes F03Reply() {
  // The bytes are compared whole against the reply that Send returns, after its frame has been
  // removed.
  return {0x00, 0x7A, 0x00, 0x00, 0x11, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 99, 0, 0x00, 0x01, 0x0A, 0x00,
          0x03, 0x01, 0x03, 0x00, 0x04, 0x00, 0x00, 0x00, 0xDC, 0x05};
}

class FramingTest : public PortmuxTest {
 protected:
  // The reply frame of the last data reply hubvox sent.
  Bytes ReplyFrame() {
    Bytes message = LastMessage("reply");
    // Reply messages carry 12 bytes before the frame, and a shorter message gives an empty frame.
    return message.size() > 12 ? Bytes(message.begin() + 12, message.end()) : Bytes{};
  }
};

TEST_F(FramingTest, FramesForEveryPortTypeAndCheckMode) {
  int com1 = Open("COM1 9600 1 1000 DTR 5");    // RS-232C
  // 261 is 0x105, so the RS-485 frame carries 5, which is why Frame485 is called with 5.
  int com2 = Open("COM2 9600 1 1000 DTR 261");  // RS-485; the frame takes the station's low byte
  int usb = Open("USB 1 1000");
  // Each port type is checked with each of the three check modes.
  for (int mode : {0, 1, 2}) {
    Bytes reply;
    ASSERT_EQ(Send(com1, 5, ReadF03Request(), reply, mode), 0) << mode;
    EXPECT_EQ(reply, F03Reply());
    EXPECT_EQ(History().back(), Frame232(ReadF03Request(), mode));
    EXPECT_EQ(ReplyFrame(), Frame232(F03Reply(), mode));

    ASSERT_EQ(Send(com2, 261, ReadF03Request(), reply, mode), 0) << mode;
    EXPECT_EQ(reply, F03Reply());
    EXPECT_EQ(History().back(), Frame485(5, ReadF03Request(), mode));
    EXPECT_EQ(ReplyFrame(), Frame485(5, F03Reply(), mode));

    ASSERT_EQ(Send(usb, 1, ReadF03Request(), reply, mode), 0) << mode;
    // USB is framed like RS-232C.
    EXPECT_EQ(History().back(), Frame232(ReadF03Request(), mode));
  }
}

TEST_F(PortmuxTest, SixteenByteRequestFrames) {
  const Bytes request(16, 0x01);
  int com1 = Open("COM1 9600 0 20 DTR 5");
  int com2 = Open("COM2 9600 0 20 DTR 5");
  Bytes reply;
  Send(com1, 5, request, reply);
  Send(com2, 5, request, reply);
  std::vector<Bytes> frames = History();
  ASSERT_EQ(frames.size(), 2u);
  // The RS-232C frame is 16 + 4 = 20 bytes, and its length field, 0x11 = 17, is the request length
  // plus 1, stored low byte first.
  EXPECT_EQ(frames[0].size(), 20u);
  EXPECT_EQ(frames[0][1], 0x11);
  EXPECT_EQ(frames[0][2], 0x00);
  // The RS-485 frame wraps the same 16 bytes in 15 more.
  EXPECT_EQ(frames[1].size(), 31u);
  EXPECT_EQ(frames[1][8], 21);
}

TEST_F(PortmuxTest, OneByteRequestSumExample) {
  int handle = Open("COM1 9600 0 20 DTR 5");
  Bytes reply;
  // The frame is still sent; the send fails only because no reply comes.
  EXPECT_EQ(Send(handle, 5, {0xAB}, reply), 1);  // no drive answers a single byte
  // Start byte, length 1 + 1 = 2 in two bytes, the request byte, then a single check byte.
  EXPECT_EQ(History(), (std::vector<Bytes>{{0x5A, 0x02, 0x00, 0xAB, 0x53}}));
}

TEST_F(PortmuxTest, RequestsLongerThanAFrameAreNotSent) {
  int handle = Open("COM1 9600 0 20 DTR 5");
  // Only the first byte is set to 0xFF; the rest are zero.
  uint8_t request[300] = {0xFF}, reply[kPortmuxReplyBufferSize];
  int length = 0;
  // 254 and a negative length are both refused before any message is sent.
  EXPECT_EQ(CommSend(handle, 5, request, 254, reply, &length, nullptr), 1);
  EXPECT_EQ(CommSend(handle, 5, request, -1, reply, &length, nullptr), 1);
  EXPECT_EQ(hubvox.DataMessages(), 0);
  CommSend(handle, 5, request, 253, reply, &length, nullptr);
  EXPECT_EQ(hubvox.DataMessages(), 1);
  // 253 is the longest request that is accepted, and its frame is 253 + 4 = 257 bytes, the same
  // overhead as 16 → 20.
  EXPECT_EQ(History().back().size(), 257u);
}

TEST_F(PortmuxTest, NoSendMarkerReportsSuccessWithoutSending) {
  int handle = Open("COM1 9600 1 1000 DTR 5");
  // With the marker file pelvok.tim in the folder, CommSend reports success without sending.
  testsupport::WriteFile(folder.file("pelvok.tim"), "");
  uint8_t reply[kPortmuxReplyBufferSize];
  std::fill(std::begin(reply), std::end(reply), 0xEE);
  int length = 77;
  Bytes request = ReadF03Request();
  EXPECT_EQ(CommSend(handle, 5, request.data(), static_cast<int>(request.size()), reply, &length, nullptr), 0);
  // The length 77 and the 0xEE fill remain, so neither output was written.
  EXPECT_EQ(length, 77);
  EXPECT_EQ(reply[0], 0xEE);
  EXPECT_EQ(hubvox.DataMessages(), 0);
}

TEST_F(PortmuxTest, FailedAttemptsAreRetried) {
  struct Case {
    const char* fault;
    int retries;
    int exchanges;
  } cases[] = {
      {"firstbyte=0x01", 3, 4},  // a drive that answers with an error byte
      {"badcheck", 2, 3},
      {"noreply", 1, 2},
  };
  for (const Case& c : cases) {
    // Resets hubvox so that DataMessages counts only this case's exchanges.
    hubvox.Must("reset");
    // The third field of the text gives the retry count, and the fourth a short timeout of 10.
    int handle = Open("COM1 38400 " + std::to_string(c.retries) + " 10 DTR 5");
    hubvox.Fault("all", c.fault);
    Bytes reply;
    EXPECT_EQ(Send(handle, 5, ReadF03Request(), reply), 1) << c.fault;
    EXPECT_EQ(hubvox.DataMessages(), c.exchanges) << c.fault;
    EXPECT_EQ(CommClose(handle), 0);
  }
}

TEST_F(PortmuxTest, RetrySucceedsAfterOneSilentAttempt) {
  int handle = Open("COM1 38400 2 10 DTR 5");
  // Only the first attempt goes unanswered, so the retry gets the reply: two exchanges.
  hubvox.Must("fault all noreply times=1");
  Bytes reply;
  EXPECT_EQ(Send(handle, 5, ReadF03Request(), reply), 0);
  EXPECT_EQ(reply, F03Reply());
  EXPECT_EQ(hubvox.DataMessages(), 2);
}

TEST_F(PortmuxTest, PendingReplyIsResolvedByFollowUps) {
  int handle = Open("COM1 38400 0 100 DTR 5");
  hubvox.Must("fault all pending=3 times=1");
  Bytes reply;
  ASSERT_EQ(Send(handle, 5, ReadF03Request(), reply), 0);
  EXPECT_EQ(reply, F03Reply());
  std::vector<Bytes> frames = History();
  // The drive answers "pending" three times before the real reply.
  ASSERT_EQ(frames.size(), 4u);  // the request and three follow-ups
  const uint8_t id = 1;  // the drive's first pending identifier
  // The identifier sits at byte 5 of the follow-up request.
  Bytes followUp = {0xFF, 0x7A, 0x00, 0x00, 0x11, id, 0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x02, 0x00, 0x01, 0x00, 0x00};
  EXPECT_EQ(frames[1], Frame232(followUp, 0));
  // Every follow-up in the series repeats the same frame.
  EXPECT_EQ(frames[3], frames[1]);
}

TEST_F(PortmuxTest, PendingReplyThatNeverResolvesFails) {
  int handle = Open("COM1 38400 0 100 DTR 5");
  hubvox.Fault("all", "pending=100");
  Bytes reply;
  EXPECT_EQ(Send(handle, 5, ReadF03Request(), reply), 1);
  std::vector<Bytes> frames = History();
  // The request, eleven follow-ups of the first series, one of the second
  // (the drive drops the pending request at once).
  ASSERT_EQ(frames.size(), 13u);
  EXPECT_EQ(frames[11][14], 0x02);
  // The second series changes that byte from 0x02 to 0x03.
  EXPECT_EQ(frames[12][14], 0x03);
}

}  // namespace
}  // namespace portmuxtest
