/*
 * Parses, builds and checks stored access-code hashes. A stored value splits on '$' into four
 * parts: scheme, decimal iteration count, hex salt and hex hash. ParseAccessCodeHash checks each
 * part, MakeAccessCodeHash writes the same form, and AccessCodeMatches hashes the entered text
 * with the stored salt and count before comparing it with the stored hash.
 */
#include "shell/core/accesscode.h"


#include <cstdlib>

#include "shell/core/appsettings.h"
#include "sha256.h"

namespace shell {

namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr size_t kMinSaltBytes = 8;
constexpr size_t kHashBytes = 32;

// Empty parts are kept: "a$$b" gives three parts and an empty text gives one empty part, so a
// missing field fails the check for four parts.
std::vector<std::string> SplitDollar(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find('$', start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

// The salt's bytes are passed to Pbkdf2Sha256 unchanged, as a string of the same bytes.
std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

std::optional<AccessCodeHash> ParseAccessCodeHash(const std::string& text) {
  std::vector<std::string> parts = SplitDollar(text);
  if (parts.size() != 4 || parts[0] != kScheme) return std::nullopt;
  const std::string& count = parts[1];
  // With at most seven digits strtoul stays far from overflow; the count must then lie between 1
  // and kAccessCodeMaxIterations.
  if (count.empty() || count.size() > 7 || count.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  AccessCodeHash code;
  code.iterations = static_cast<uint32_t>(std::strtoul(count.c_str(), nullptr, 10));
  if (code.iterations < 1 || code.iterations > kAccessCodeMaxIterations) return std::nullopt;
  if (!platform::FromHex(parts[2], &code.salt) || code.salt.size() < kMinSaltBytes) return std::nullopt;
  // The stored hash must be exactly kHashBytes long, the length AccessCodeMatches derives.
  if (!platform::FromHex(parts[3], &code.hash) || code.hash.size() != kHashBytes) return std::nullopt;
  return code;
}

std::string MakeAccessCodeHash(const std::string& code, const std::vector<uint8_t>& salt, uint32_t iterations) {
  std::vector<uint8_t> hash = platform::Pbkdf2Sha256(code, AsText(salt), iterations, kHashBytes);
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + platform::ToHex(salt.data(), salt.size()) +
         "$" + platform::ToHex(hash.data(), hash.size());
}

bool AccessCodeMatches(const AccessCodeHash& expected, const std::string& entered) {
  std::vector<uint8_t> hash = platform::Pbkdf2Sha256(entered, AsText(expected.salt), expected.iterations, kHashBytes);
  return platform::ConstantTimeEqual(hash, expected.hash);
}

std::optional<AccessCodeHash> ReadAccessCode(int level) {
  std::string key = "Level" + std::to_string(level);
  return ParseAccessCodeHash(ReadAppIniString(kAccessCodeSection, key.c_str()));
}

}  // namespace shell
