// The access codes of the concealed levels: kept as salted hashes in the
// installation's settings.
#include <gtest/gtest.h>

#include "profile.h"
#include "shell/core/accesscode.h"
#include "testsupport.h"

namespace {

// A fixed 12-byte salt makes the hashes the same on every run.
const std::vector<uint8_t> kSalt = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

TEST(AccessCodeTest, HashesMatchOnlyTheCodeAsEntered) {
  std::string stored = shell::MakeAccessCodeHash("4711", kSalt, 50);
  // The stored text must not contain the code itself.
  EXPECT_EQ(stored.find("4711"), std::string::npos);
  auto code = shell::ParseAccessCodeHash(stored);
  ASSERT_TRUE(code);
  EXPECT_EQ(code->iterations, 50u);
  EXPECT_TRUE(shell::AccessCodeMatches(*code, "4711"));
  // Only the exact code matches: leading or trailing blanks, a shorter or longer code, the empty
  // string and a one-digit change are all rejected.
  for (const char* wrong : {" 4711", "4711 ", "471", "47110", "", "4712"})
    EXPECT_FALSE(shell::AccessCodeMatches(*code, wrong)) << "'" << wrong << "'";
  // The same code under another salt is another value.
  EXPECT_NE(shell::MakeAccessCodeHash("4711", {9, 9, 9, 9, 9, 9, 9, 9}, 50), stored);
}

TEST(AccessCodeTest, MalformedSettingsGiveNoCode) {
  std::string hash(64, 'a');
  // The rejected forms are a wrong scheme name, an iteration count of 0, 1000001 or -5, a 4-byte
  // salt, a non-hex salt digit, a short digest, a missing field and an extra field.
  for (const std::string& bad : std::vector<std::string>{"", "4711", "sha256$50$0102030405060708$" + hash,
                          "pbkdf2-sha256$0$0102030405060708$" + hash,
                          "pbkdf2-sha256$1000001$0102030405060708$" + hash, "pbkdf2-sha256$-5$0102030405060708$" + hash,
                          "pbkdf2-sha256$50$01020304$" + hash,  // salt too short
                          "pbkdf2-sha256$50$010203040506070g$" + hash, "pbkdf2-sha256$50$0102030405060708$abcd",
                          "pbkdf2-sha256$50$0102030405060708", "pbkdf2-sha256$50$0102030405060708$" + hash + "$x"})
    EXPECT_FALSE(shell::ParseAccessCodeHash(bad)) << bad;
  // The form accepted is scheme, iteration count, 8-byte hex salt and 64 hex digits, separated by
  // "$".
  EXPECT_TRUE(shell::ParseAccessCodeHash("pbkdf2-sha256$50$0102030405060708$" + hash));
}

// This depends on the sample installation's settings holding codes for levels 1 and 2 and none for
// level 3.
TEST(AccessCodeTest, TheSampleInstallationHoldsBothLevels) {
  auto level1 = shell::ReadAccessCode(1);
  auto level2 = shell::ReadAccessCode(2);
  ASSERT_TRUE(level1);
  ASSERT_TRUE(level2);
  EXPECT_TRUE(shell::AccessCodeMatches(*level1, "2468"));
  EXPECT_TRUE(shell::AccessCodeMatches(*level2, "1357"));
  EXPECT_FALSE(shell::AccessCodeMatches(*level1, "1357"));
  EXPECT_FALSE(shell::ReadAccessCode(3));
}

}  // namespace
