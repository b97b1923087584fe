// Hashes against published test vectors.
#include "sha256.h"

#include <gtest/gtest.h>

namespace {

// Renders a digest as hex so it can be compared with the expected strings.
std::string Hex(const platform::Sha256Digest& d) { return platform::ToHex(d.data(), d.size()); }

TEST(Sha256Test, DigestsAndMacsMatchKnownVectors) {
  EXPECT_EQ(Hex(platform::Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Hex(platform::Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // Padding across a block boundary (1,000 bytes, and 56 bytes exactly).
  EXPECT_EQ(Hex(platform::Sha256(std::string(1000, 'a'))),
            "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
  // 56 bytes leave no room in the first 64-byte block for the 8-byte length, so padding has to
  // spill into a second block.
  EXPECT_EQ(Hex(platform::Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // An HMAC with a key shorter than a block.
  EXPECT_EQ(Hex(platform::HmacSha256("key", "The quick brown fox jumps over the lazy dog")),
            "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
  // A key longer than a block is hashed first.
  EXPECT_EQ(Hex(platform::HmacSha256(std::string(100, 'k'), "data")),
            "09380ee4b802da2363bc96e8e0d133ba275458ea8ddbc564f986fc12b31f8cb1");
}

TEST(Sha256Test, Pbkdf2DerivesAcrossBlocks) {
  // 40 bytes need one full 32-byte block and 8 bytes of a second, so block numbering beyond the
  // first is checked.
  std::vector<uint8_t> key = platform::Pbkdf2Sha256("password", "salt", 4096, 40);
  EXPECT_EQ(platform::ToHex(key.data(), key.size()),
            "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134af7ad98c1b458ce3f");
  // Zero iterations gives an empty key.
  EXPECT_TRUE(platform::Pbkdf2Sha256("password", "salt", 0, 32).empty());
}

TEST(Sha256Test, HexAndComparison) {
  std::vector<uint8_t> bytes;
  // Hex digits are accepted in either case.
  EXPECT_TRUE(platform::FromHex("00fFa1", &bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x00, 0xff, 0xa1}));
  // An odd count of digits is refused.
  EXPECT_FALSE(platform::FromHex("abc", &bytes));
  EXPECT_FALSE(platform::FromHex("zz", &bytes));
  EXPECT_EQ(bytes.size(), 3u) << "a failed read leaves the output";
  // Inputs of different lengths compare unequal even when one is a prefix of the other.
  EXPECT_TRUE(platform::ConstantTimeEqual({1, 2}, {1, 2}));
  EXPECT_FALSE(platform::ConstantTimeEqual({1, 2}, {1, 3}));
  EXPECT_FALSE(platform::ConstantTimeEqual({1, 2}, {1, 2, 3}));
}

}  // namespace
