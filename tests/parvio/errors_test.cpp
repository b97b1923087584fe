#include "parvio/errors.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport.h"

namespace {

std::string Text(int code, int length = 600) {
  char out[600] = "";
  EXPECT_EQ(srvPrd_ErrString_Get(code, length, out), 0);
  return out;
}

// Without a registry (country 0) no language module is loaded: every text
// falls back to a label and the number, with empty labels.
TEST(ErrorTextTest, FallbacksWithoutLanguageModule) {
  EXPECT_EQ(Text(12), " = 0x000C");
  EXPECT_EQ(Text(-14), " = -14");
  EXPECT_EQ(Text(0), " = 0");
  char out[50];
  EXPECT_EQ(srvPrd_ErrString_Get_Trc(-18, 50, out), 0);
  EXPECT_STREQ(out, " = -18");
}

class ErrorTextWithModule : public ::testing::Test {
 protected:
  testsupport::TestRegistry registry;  // country 1: the English module
};

TEST_F(ErrorTextWithModule, StatusCodesMapToTheirTexts) {
  EXPECT_EQ(Text(-14), "The connection to the drive could not be opened.");
  EXPECT_EQ(Text(0), "The operation completed successfully.");
  EXPECT_EQ(Text(1), "The request to the drive failed in transmission.");
  EXPECT_EQ(Text(-74), "The drive refused the value (status class 4).");
  // The low word alone carries the status.
  EXPECT_EQ(Text(0x10000 - 14), Text(-14));
  // Codes without a text fall back to the labels.
  EXPECT_EQ(Text(99), "Error code = 0x0063");
  EXPECT_EQ(Text(-99), "Error code = -99");
  // The text is cut to the caller's buffer.
  EXPECT_EQ(Text(-14, 9), "The conn");
}

TEST_F(ErrorTextWithModule, DriveStatusWord) {
  char out[200] = "";
  EXPECT_EQ(srvPrd_ErrStringGet(0, 0x4000, sizeof out, out), 0);
  EXPECT_STREQ(out, "The drive reports: function code does not exist.");
  EXPECT_EQ(srvPrd_ErrStringGet(0, 0x0004, sizeof out, out), 0);
  EXPECT_STREQ(out, "The drive reports an alarm.");
  std::string before = out;
  EXPECT_EQ(srvPrd_ErrStringGet(0, 0x0003, sizeof out, out), -1);
  EXPECT_EQ(before, out);  // nothing written
  EXPECT_EQ(srvPrd_ErrStringGet(-19, 0x4000, sizeof out, out), 0);
  EXPECT_STREQ(out, "The station is not registered in the connection list.");
}

TEST_F(ErrorTextWithModule, TraceStatuses) {
  char out[400];
  EXPECT_EQ(srvPrd_ErrString_Get_Trc(-1, sizeof out, out), 0);
  EXPECT_STREQ(out, "Communication with the drive failed.");
  EXPECT_EQ(srvPrd_ErrString_Get_Trc(-18, sizeof out, out), 0);
  EXPECT_STREQ(out, "Another program is using the trace function.");
  EXPECT_EQ(srvPrd_ErrString_Get_Trc(2, sizeof out, out), 0);
  EXPECT_STREQ(out, "The drive's trace data could not be read.");
  EXPECT_EQ(srvPrd_ErrString_Get_Trc(-77, sizeof out, out), 0);
  EXPECT_STREQ(out, "Error code = -77");
}

TEST(ErrorTextTest, MissingBufferGivesMinusOne) {
  EXPECT_EQ(srvPrd_ErrString_Get(-14, 100, nullptr), -1);
  EXPECT_EQ(srvPrd_ErrStringGet(0, 0x4000, 100, nullptr), -1);
  EXPECT_EQ(srvPrd_ErrString_Get_Trc(-1, 100, nullptr), -1);
  char out[4];
  EXPECT_EQ(srvPrd_ErrString_Get(-14, 0, out), -1);
}

}  // namespace
