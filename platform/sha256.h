// SHA-256, HMAC-SHA-256 and PBKDF2-HMAC-SHA-256 (FIPS 180-4, RFC 2104,
// RFC 8018), for secrets that are kept only as salted hashes in settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(std::string_view data);
Sha256Digest HmacSha256(std::string_view key, std::string_view data);
// The derived key of the given length; empty for iterations below 1.
std::vector<uint8_t> Pbkdf2Sha256(std::string_view password, std::string_view salt, uint32_t iterations,
                                  size_t length);

// Lower-case hex of bytes, and back; FromHex is false (out untouched) for
// an odd length or a character that is not a hex digit.
std::string ToHex(const uint8_t* data, size_t size);
bool FromHex(std::string_view hex, std::vector<uint8_t>* out);

// Compares two byte strings in a time that depends only on their lengths.
bool ConstantTimeEqual(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

}  // namespace platform
