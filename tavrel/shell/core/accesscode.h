// The service access codes of the concealed function-code levels. The
// installation keeps them in "Kemrin.INI" [AccessCode] as "Level1" and
// "Level2", never in the clear: each value is a salted PBKDF2-HMAC-SHA-256
// hash, "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>". An entered code
// is hashed the same way and the hashes are compared.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shell {

inline constexpr const char* kAccessCodeSection = "AccessCode";
inline constexpr uint32_t kAccessCodeMaxIterations = 1'000'000;  // a bad setting cannot stall the prompt

struct AccessCodeHash {
  uint32_t iterations = 0;
  std::vector<uint8_t> salt;
  std::vector<uint8_t> hash;
};

// Nullopt for a text that is not a well-formed hash value.
std::optional<AccessCodeHash> ParseAccessCodeHash(const std::string& text);
// The setting's value for a code (for installing a code).
std::string MakeAccessCodeHash(const std::string& code, const std::vector<uint8_t>& salt, uint32_t iterations);
// True when the entered text, exactly as entered, is the code.
bool AccessCodeMatches(const AccessCodeHash& expected, const std::string& entered);
// The code of a concealed level (1 or 2); nullopt when the installation
// has none or its value is malformed.
std::optional<AccessCodeHash> ReadAccessCode(int level);

}  // namespace shell
