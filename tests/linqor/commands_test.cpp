// Each drive command's request bytes and what it takes from the reply,
// against the simulated drive of hubvox.
#include "linqorfixture.h"

namespace linqortest {
namespace {

TEST_F(LinqorTest, PrimitiveReadOfOneCode) {
  unsigned char reply[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  // The reply buffer is prefilled with 0xEE, so any byte the call leaves alone would show.
  ASSERT_EQ(Onc_Primitive_Acs(handle, kStation, 99, 0, 3, 1, 3, 0, 0, nullptr, 0, nullptr, 4, reply), 0);
  // No blocks and reply length 4: 22 bytes whose last word is 4.
  EXPECT_EQ(LastRequest(), Join({Header(99, 0, 6), {3, 1, 3, 0, 4, 0}}));
  EXPECT_EQ(Word(reply), 0);        // status
  EXPECT_EQ(Word(reply + 2), 1500);  // F03
}

TEST_F(LinqorTest, PrimitiveWriteSendsTheSecondBlockWithItsLength) {
  const unsigned char words[4] = {0x2C, 0x01, 0x90, 0x01};  // F07 = 300, F08 = 400
  unsigned char reply[2] = {0xEE, 0xEE};
  ASSERT_EQ(Onc_Primitive_Acs(handle, kStation, 99, 17, 3, 2, 7, 0, 0, nullptr, 4, words, 2, reply), 0);
  // With a second block, the length word carries that block's length, 4, instead of the reply
  // length 2, and the payload is 6 + 4 = 10 bytes.
  EXPECT_EQ(LastRequest(), Join({Header(99, 17, 10), {3, 2, 7, 0, 4, 0}, Bytes(words, words + 4)}));
  EXPECT_EQ(Word(reply), 0);
  EXPECT_EQ(hubvox.GetCode(kStation, "F07"), 300);
  EXPECT_EQ(hubvox.GetCode(kStation, "F08"), 400);

  // A first block goes before the length word.
  const unsigned char first[3] = {0xA1, 0xA2, 0xA3};
  Onc_Primitive_Acs(handle, kStation, 42, 7, 1, 2, 3, 4, 3, first, 4, words, 2, reply);
  // Payload 13 is four command bytes, three first-block bytes, the length word and four
  // second-block bytes; only the bytes sent are checked here.
  EXPECT_EQ(LastRequest(), Join({Header(42, 7, 13), {1, 2, 3, 4, 0xA1, 0xA2, 0xA3, 4, 0}, Bytes(words, words + 4)}));
}

TEST_F(LinqorTest, RequestsThatDoNotFitAreRefusedUnsent) {
  static const unsigned char big[300] = {};
  unsigned char reply[300];
  // Payloads of 4 + 200 + 2 + 100 = 306, 4 + 2 + 240 = 246 and 6 + 2 * 120 = 246 bytes are each
  // refused with 1 before anything reaches hubvox, so its message count stays 0.
  EXPECT_EQ(Onc_Primitive_Acs(handle, kStation, 99, 17, 3, 1, 7, 0, 200, big, 100, big, 2, reply), 1);
  EXPECT_EQ(Onc_General_Acs(handle, kStation, 99, 17, 3, 1, 7, 0, 240, big, 2, reply), 1);
  EXPECT_EQ(Onc_PhysicalAdrs_Wt(handle, kStation, 0x1000, 120, big), 1);
  EXPECT_EQ(hubvox.DataMessages(), 0);
}

TEST_F(LinqorTest, GeneralAccessAnnouncesReplyOrDataLength) {
  const unsigned char data[2] = {0x34, 0x12};
  unsigned char reply[8] = {};
  struct Case {
    unsigned short n, r;
    Bytes expected;
  } cases[] = {
      {0, 2, Join({Header(99, 0, 6), {3, 1, 3, 0, 0, 0}})},
      {0, 4, Join({Header(99, 0, 6), {3, 1, 3, 0, 4, 0}})},
      {2, 4, Join({Header(99, 0, 8), {3, 1, 3, 0, 4, 0, 0x34, 0x12}})},
      {2, 2, Join({Header(99, 0, 8), {3, 1, 3, 0, 2, 0, 0x34, 0x12}})},
  };
  // Traced: with no data, reply length 2 announces 0 and reply length 4 announces 4. With two data
  // bytes the word follows the reply length, 4 or 2, and the payload grows to 8.
  for (const Case& c : cases) {
    Onc_General_Acs(handle, kStation, 99, 0, 3, 1, 3, 0, c.n, data, c.r, reply);
    EXPECT_EQ(LastRequest(), c.expected) << c.n << " " << c.r;
  }
  // Reply length 0 gives the status word at offset 22.
  hubvox.Must("fault all status=0x2345 times=1");
  reply[0] = reply[1] = 0;
  // The status is injected for one reply only, so the zeroed buffer reads 0x2345 only if the
  // status word was copied.
  Onc_General_Acs(handle, kStation, 99, 0, 3, 1, 3, 0, 0, nullptr, 0, reply);
  EXPECT_EQ(Word(reply), 0x2345);
}

// Builds a count word (low byte only) followed by four bytes per item: 3, 1, code and group. For
// example, {{23, 8}} gives {1, 0, 3, 1, 23, 8}.
Bytes MonitorItems(std::initializer_list<std::pair<uint8_t, uint8_t>> codes) {  // (code, group)
  Bytes items = {static_cast<uint8_t>(codes.size()), 0};
  for (auto [code, group] : codes) items.insert(items.end(), {3, 1, code, group});
  return items;
}

TEST_F(LinqorTest, MonitorReadOfModelCodes) {
  const Bytes items = MonitorItems({{23, 8}, {98, 250}, {69, 253}, {2, 0}});  // M23, u98, K69 and a missing F02
  short status = -1;
  unsigned char data[2 + 4 * 4];
  ASSERT_EQ(Onc_Mon_Rd(handle, kStation, items.data(), &status, data), 0);
  // A monitor read goes out with sub-code 33 and an 18-byte payload: 2 for the count plus 4 for
  // each of the four items.
  EXPECT_EQ(LastRequest(), Join({Header(99, 33, 18), items}));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Word(data), 4);
  // Reply records are four bytes each after the count word, a leading word and then the value. The
  // values therefore sit at 4, 8 and 12, and the fourth item's leading word sits at 14.
  EXPECT_EQ(Word(data + 4), 0xE034);
  EXPECT_EQ(Word(data + 8), 16);
  EXPECT_EQ(Word(data + 12), 0);
  EXPECT_EQ(Word(data + 14), 0x2000);  // the drive has no F02
}

TEST_F(LinqorTest, MonitorItemLimits) {
  std::vector<std::pair<uint8_t, uint8_t>> many(22, {14, 8});
  Bytes items22 = {22, 0};
  for (auto [c, g] : many) items22.insert(items22.end(), {3, 1, c, g});
  short status = 0;
  unsigned char data[2 + 4 * 22];
  EXPECT_EQ(Onc_Mon_Rd(handle, kStation, items22.data(), &status, data), 1);
  EXPECT_EQ(hubvox.DataMessages(), 0);
  Bytes items21(items22.begin(), items22.end() - 4);
  items21[0] = 21;
  EXPECT_EQ(Onc_Mon_Rd(handle, kStation, items21.data(), &status, data), 0);
  // Twenty-one items are accepted: 16 header + 2 count + 84 item bytes give the 102 bytes sent,
  // one item fewer than the refused 22.
  EXPECT_EQ(LastRequest().size(), 102u);

  Bytes writes15 = {15, 0};
  for (int i = 0; i < 15; ++i) writes15.insert(writes15.end(), {3, 1, 14, 8, 0, 0});
  // Fifteen six-byte write items are refused, so the only message sent in this test is the 21-item
  // read.
  EXPECT_EQ(Onc_Mon_Wt(handle, kStation, writes15.data(), &status, data), 1);
  EXPECT_EQ(hubvox.DataMessages(), 1);
}

TEST_F(LinqorTest, MonitorWriteStoresTheValues) {
  const Bytes items = {2, 0, 3, 1, 14, 8, 0x01, 0x00, 3, 1, 1, 7, 0x34, 0x12};  // M14 = 1, S01 = 0x1234
  short status = -1;
  unsigned char data[2 + 4 * 2];
  ASSERT_EQ(Onc_Mon_Wt(handle, kStation, items.data(), &status, data), 0);
  // A monitor write uses sub-code 32, and each item carries its value word after the four address
  // bytes, so two items make 2 + 2 * 6 = 14.
  EXPECT_EQ(LastRequest(), Join({Header(99, 32, 14), items}));
  EXPECT_EQ(Word(data), 2);
  EXPECT_EQ(hubvox.GetCode(kStation, "M14"), 1);
  EXPECT_EQ(hubvox.GetCode(kStation, "S01"), 0x1234);
}

TEST_F(LinqorTest, MonitorReplyForAnotherItemCountCopiesNothing) {
  const Bytes items = MonitorItems({{23, 8}, {98, 250}});
  hubvox.Fault("all", "echo=3");
  short status = 77;
  unsigned char data[10];
  std::memset(data, 0xEE, sizeof data);
  // The reply announces three items for a two-item request, so the call returns 1 and leaves both
  // status and data untouched.
  EXPECT_EQ(Onc_Mon_Rd(handle, kStation, items.data(), &status, data), 1);
  EXPECT_EQ(status, 77);
  EXPECT_EQ(data[0], 0xEE);
}

TEST_F(LinqorTest, FunctionTableRead) {
  const unsigned char request[6] = {3, 5, 3, 0, 5 * 14 + 2, 0};  // F03 to F07
  short status = -1;
  unsigned char out[2 + 5 * 14];
  ASSERT_EQ(Onc_FuncTable_Rd(handle, kStation, request, &status, out), 0);
  // The request bytes are 3, record count 5, first code 3, 0, then the reply length word 72 (two
  // for the count plus 14 per record), sent with sub-code 64.
  EXPECT_EQ(LastRequest(), Join({Header(99, 64, 6), Bytes(request, request + 6)}));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Word(out), 5);
  const unsigned char* f03 = out + 2;
  EXPECT_EQ(Word(f03), 0x0007);          // flags: locked while running
  EXPECT_EQ(f03[3], 3);                  // unit r/min
  EXPECT_EQ(f03[6], 1);                  // format
  EXPECT_EQ(Word(f03 + 8), 1500);        // factory setting
  EXPECT_EQ(Word(f03 + 10), 3600);       // upper limit
  EXPECT_EQ(Word(f03 + 12), 150);        // lower limit
  EXPECT_EQ(Word(out + 2 + 14), 0x0007);  // F04
  EXPECT_EQ(Word(out + 2 + 3 * 14), 0);   // the drive has no F06
}

TEST_F(LinqorTest, FunctionTableLimits) {
  short status = 0;
  unsigned char out[2 + 14 * 6];
  const unsigned char tooMany[6] = {3, 6, 0, 0, 86, 0};
  const unsigned char beyond[6] = {3, 5, 96, 0, 72, 0};  // 5 + 96 = 101
  const unsigned char last[6] = {3, 4, 96, 0, 58, 0};
  EXPECT_EQ(Onc_FuncTable_Rd(handle, kStation, tooMany, &status, out), 1);
  // Start 96 plus count 5 reaches 101 and is refused, as is a count of six; start 96 with four
  // records ends at 100 and is sent.
  EXPECT_EQ(Onc_FuncTable_Rd(handle, kStation, beyond, &status, out), 1);
  EXPECT_EQ(hubvox.DataMessages(), 0);
  EXPECT_EQ(Onc_FuncTable_Rd(handle, kStation, last, &status, out), 0);
}

TEST_F(LinqorTest, ShortRepliesAreCopiedOnlyAsFarAsTheyGo) {
  // The drive's reply is cut after its status word: the value never arrived.
  hubvox.Must("fault all truncate=24 times=1");
  unsigned char reply[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(Onc_Primitive_Acs(handle, kStation, 99, 0, 3, 1, 3, 0, 0, nullptr, 0, nullptr, 4, reply), 0);
  // The value bytes that never arrived come back as zero, not as the 0xEE left in the buffer.
  EXPECT_EQ(Bytes(reply, reply + 4), (Bytes{0, 0, 0, 0}));

  // A table reply that announces more records than arrived.
  hubvox.Must("fault all truncate=" + std::to_string(24 + 14 * 2 + 5) + " times=1");
  const unsigned char request[6] = {3, 5, 3, 0, 72, 0};
  unsigned char out[2 + 5 * 14];
  std::memset(out, 0xEE, sizeof out);
  short status = 0;
  // Records start at reply offset 24, so truncating at 57 delivers 33 record bytes: two whole
  // 14-byte records and five bytes of a third. The count word reports only the two whole ones.
  EXPECT_EQ(Onc_FuncTable_Rd(handle, kStation, request, &status, out), 0);
  EXPECT_EQ(Word(out), 2);
  EXPECT_NE(out[2 + 32], 0xEE);  // the 33 bytes that arrived
  EXPECT_EQ(out[2 + 33], 0xEE);  // and nothing beyond them
}

TEST_F(LinqorTest, PhysicalAddressWriteAndRead) {
  const unsigned char words[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  // Address 0x00012340 goes out little-endian as 40 23 01 00, followed by the word count. The
  // payload length 6 leaves out the six data bytes that follow.
  ASSERT_EQ(Onc_PhysicalAdrs_Wt(handle, kStation, 0x00012340, 3, words), 0);
  // The length word counts the address and count only.
  EXPECT_EQ(LastRequest(), Join({Header(1, 1, 6), {0x40, 0x23, 0x01, 0x00, 3, 0}, Bytes(words, words + 6)}));
  unsigned char out[8];
  ASSERT_EQ(Onc_PhysicalAdrs_Rd(handle, kStation, 0x00012340, 4, out), 0);
  EXPECT_EQ(LastRequest(), Join({Header(0, 1, 6), {0x40, 0x23, 0x01, 0x00, 4, 0}}));
  EXPECT_EQ(Bytes(out, out + 8), (Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x43, 0x23}));  // the last word never written
}

TEST_F(LinqorTest, TraceModeCommands) {
  struct Case {
    int (*call)(int, unsigned char, unsigned char*);
    uint8_t sub;
  } cases[] = {{Onc_RealTrace_On, 48}, {Onc_HistTrace_On, 49}, {Onc_Trace_Start, 33}, {Onc_Trace_Stop, 32}};
  for (const Case& c : cases) {
    unsigned char status[2] = {0xEE, 0xEE};
    EXPECT_EQ(c.call(handle, kStation, status), 0);
    // Each trace mode command sends header fields 100 and its own sub-code with a two-byte zero
    // payload, and its status comes back as a word.
    EXPECT_EQ(LastRequest(), Join({Header(100, c.sub, 2), {0, 0}}));
    EXPECT_EQ(Word(status), 0);
  }
  hubvox.Must("fault all status=0x1234 times=1");
  unsigned char status[2];
  Onc_Trace_Stop(handle, kStation, status);
  // The status injected once reaches the caller's buffer unchanged.
  EXPECT_EQ(Word(status), 0x1234);
}

TEST_F(LinqorTest, TraceParametersGoThroughThePrimitiveAccess) {
  Bytes block(30);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i + 1);
  ASSERT_EQ(Onc_TracePara_Wt(handle, kStation, 30, block.data()), 0);
  // Trace parameters ride a primitive access with bytes 3, 15, 81, 253 and the block length 30, so
  // the payload is 6 + 30 = 36.
  EXPECT_EQ(LastRequest(), Join({Header(100, 65, 36), {3, 15, 81, 253, 30, 0}, block}));
}

TEST_F(LinqorTest, RealTimeTraceData) {
  unsigned char status[2];
  hubvox.Must("trace 5 clock=free");  // ten samples ready at every read
  Onc_RealTrace_On(handle, kStation, status);
  Onc_Trace_Start(handle, kStation, status);
  unsigned char out[82];
  ASSERT_EQ(Onc_RealTraceDat_Rd(handle, kStation, 99, 0, 82, out), 0);
  // The request carries a zero word and then the buffer length 82.
  EXPECT_EQ(LastRequest(), Join({Header(100, 0, 4), {0, 0, 82, 0}}));
  EXPECT_EQ(out[1], 0x00);          // flags: samples to store
  EXPECT_EQ(Word(out + 2 + 8), 50);  // channel 1 of the second sample: the ramp, 50 ms on

  ASSERT_EQ(Onc_RealTraceDat_Rd2(handle, kStation, 82, out), 0);
  EXPECT_EQ(LastRequest(), Join({Header(100, 0, 6), {15, 0, 0, 5, 82, 0}}));

  hubvox.Fault("all", "noreply");
  // With no reply, both real-time reads return 0xFFFF rather than a status.
  EXPECT_EQ(Onc_RealTraceDat_Rd(handle, kStation, 0, 0, 82, out), 0xFFFF);
  EXPECT_EQ(Onc_RealTraceDat_Rd2(handle, kStation, 82, out), 0xFFFF);
}

TEST_F(LinqorTest, HistoricalTraceData) {
  unsigned char status[2];
  unsigned char out[128];
  short samples = -1;
  // Block counts 0 and 11 are refused with 1, and nothing is sent.
  EXPECT_EQ(Onc_HisTraceDat_Rd(handle, kStation, 0, 1, 83, out, &samples), 1);
  EXPECT_EQ(Onc_HisTraceDat_Rd(handle, kStation, 11, 1, 83, out, &samples), 1);
  EXPECT_EQ(hubvox.DataMessages(), 0);

  hubvox.Must("trace 5 prepare=0");  // the stored trace is ready at once
  Onc_HistTrace_On(handle, kStation, status);
  Onc_Trace_Start(handle, kStation, status);
  // The start value 991 travels after the block count as the little-endian word DF 03.
  ASSERT_EQ(Onc_HisTraceDat_Rd(handle, kStation, 10, 991, 83, out, &samples), 0);
  // Ten blocks ask for 82 bytes; the reply's length field 88 brings 82 of them.
  EXPECT_EQ(LastRequest(), Join({Header(100, 16, 6), {15, 10, 0xDF, 0x03, 82, 0}}));
  EXPECT_EQ(samples, 10);
  EXPECT_EQ(out[1], 0x06);  // ready and the last block

  hubvox.Fault("all", "noreply");
  // No reply gives 0xFFFF here too.
  EXPECT_EQ(Onc_HisTraceDat_Rd(handle, kStation, 10, 1, 83, out, &samples), 0xFFFF);
}

}  // namespace
}  // namespace linqortest
