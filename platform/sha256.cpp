/*
 * Implements SHA-256, HMAC-SHA256 and PBKDF2-HMAC-SHA256, plus hex conversion and a comparison
 * that looks at every byte. Sha256State gathers input into 64-byte blocks, compresses each full
 * block into its eight-word state, and pads the input and produces the digest in Finish. Hmac
 * keeps two states preloaded with the key pads and copies them for each message. Pbkdf2Sha256
 * calls Mac once per iteration for each output block.
 */
#include "sha256.h"

#include <cstring>

namespace platform {

namespace {

// Per-round constants, one added in each of Compress's 64 rounds.
constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr size_t kBlock = 64;

uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

class Sha256State {
 public:
  // Compresses each time 64 bytes collect; the bit count is kept for the length field that Finish
  // writes.
  void Update(std::string_view data) {
    for (char c : data) {
      block_[fill_++] = static_cast<uint8_t>(c);
      if (fill_ == kBlock) {
        Compress();
        fill_ = 0;
      }
    }
    bits_ += static_cast<uint64_t>(data.size()) * 8;
  }

  Sha256Digest Finish() {
    uint64_t bits = bits_;
    // Example: with 55 bytes pending, the 0x80 marker fills byte 55 and the length fits in bytes
    // 56 to 63, making one block. With 56 pending, the marker pushes fill_ to 57, so a zero-filled
    // block is compressed first and the length goes in a second block.
    block_[fill_++] = 0x80;
    if (fill_ > kBlock - 8) {
      while (fill_ < kBlock) block_[fill_++] = 0;
      Compress();
      fill_ = 0;
    }
    while (fill_ < kBlock - 8) block_[fill_++] = 0;
    // The bit length is written big-endian.
    for (int i = 7; i >= 0; --i) block_[fill_++] = static_cast<uint8_t>(bits >> (8 * i));
    Compress();
    Sha256Digest digest{};
    for (int i = 0; i < 8; ++i)
      for (int b = 0; b < 4; ++b) digest[4 * i + b] = static_cast<uint8_t>(h_[i] >> (24 - 8 * b));
    return digest;
  }

 private:
  // Loads the block as sixteen big-endian words and expands them to 64 before the rounds.
  void Compress() {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
      w[i] = (uint32_t{block_[4 * i]} << 24) | (uint32_t{block_[4 * i + 1]} << 16) |
             (uint32_t{block_[4 * i + 2]} << 8) | uint32_t{block_[4 * i + 3]};
    for (int i = 16; i < 64; ++i) {
      uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
    for (int i = 0; i < 64; ++i) {
      uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
      uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    // The results of the rounds add into the running state.
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
    h_[5] += f;
    h_[6] += g;
    h_[7] += h;
  }

  uint32_t h_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  uint8_t block_[kBlock] = {};
  size_t fill_ = 0;
  uint64_t bits_ = 0;
};

std::string_view View(const Sha256Digest& d) { return {reinterpret_cast<const char*>(d.data()), d.size()}; }

// HMAC with the key's inner and outer pads prepared once, for PBKDF2's
// many rounds.
class Hmac {
 public:
  explicit Hmac(std::string_view key) {
    uint8_t k[kBlock] = {};
    // Keys longer than a block are hashed first; shorter ones are zero-padded to 64 bytes.
    if (key.size() > kBlock) {
      Sha256Digest d = Sha256(key);
      std::memcpy(k, d.data(), d.size());
    } else {
      std::memcpy(k, key.data(), key.size());
    }
    std::string ipad(kBlock, '\0'), opad(kBlock, '\0');
    for (size_t i = 0; i < kBlock; ++i) {
      ipad[i] = static_cast<char>(k[i] ^ 0x36);
      opad[i] = static_cast<char>(k[i] ^ 0x5c);
    }
    // Each state has absorbed exactly one 64-byte pad block, so Mac only copies them instead of
    // compressing the pad again for every message.
    inner_.Update(ipad);
    outer_.Update(opad);
  }
  Sha256Digest Mac(std::string_view data) const {
    // Working on copies keeps Mac const and lets one Hmac serve many calls.
    Sha256State inner = inner_;
    inner.Update(data);
    Sha256Digest i = inner.Finish();
    Sha256State outer = outer_;
    outer.Update(View(i));
    return outer.Finish();
  }

 private:
  Sha256State inner_, outer_;
};

}  // namespace

Sha256Digest Sha256(std::string_view data) {
  Sha256State state;
  state.Update(data);
  return state.Finish();
}

Sha256Digest HmacSha256(std::string_view key, std::string_view data) { return Hmac(key).Mac(data); }

std::vector<uint8_t> Pbkdf2Sha256(std::string_view password, std::string_view salt, uint32_t iterations,
                                  size_t length) {
  std::vector<uint8_t> out;
  // Zero iterations give an empty result; a length of 0 also gives an empty result, since the loop
  // never runs.
  if (iterations < 1) return out;
  Hmac mac(password);
  // Example: a length of 40 runs blocks 1 and 2, taking 32 bytes from the first and 8 from the
  // second.
  for (uint32_t block = 1; out.size() < length; ++block) {
    std::string first(salt);
    // The block index is appended to the salt as four big-endian bytes.
    for (int i = 3; i >= 0; --i) first.push_back(static_cast<char>(block >> (8 * i)));
    Sha256Digest u = mac.Mac(first);
    Sha256Digest t = u;
    for (uint32_t r = 1; r < iterations; ++r) {
      u = mac.Mac(View(u));
      // t ends as the XOR of every iteration's output for this block.
      for (size_t i = 0; i < t.size(); ++i) t[i] ^= u[i];
    }
    for (size_t i = 0; i < t.size() && out.size() < length; ++i) out.push_back(t[i]);
  }
  return out;
}

std::string ToHex(const uint8_t* data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    // High nibble first, with lowercase digits.
    hex.push_back(kDigits[data[i] >> 4]);
    hex.push_back(kDigits[data[i] & 0x0F]);
  }
  return hex;
}

bool FromHex(std::string_view hex, std::vector<uint8_t>* out) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // An odd length or any non-hex character fails and leaves out unchanged; a null out only
  // validates.
  if (hex.size() % 2 != 0) return false;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  if (out) *out = std::move(bytes);
  return true;
}

bool ConstantTimeEqual(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Different sizes return at once; equal sizes always scan every byte, OR-ing together the
  // differences.
  if (a.size() != b.size()) return false;
  uint8_t diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= a[i] ^ b[i];
  return diff == 0;
}

}  // namespace platform
