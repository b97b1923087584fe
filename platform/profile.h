// INI files with the semantics of the Windows private-profile calls:
// sections and keys match without regard to case, the first match wins,
// values are trimmed (and one pair of enclosing quotes removed), a missing
// file, section or key reads as the caller's default, and results are cut
// to the caller's buffer. Reads and writes may come from any thread; a write
// replaces the file through a temporary file and a rename.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Profile {
 public:
  // The value, or def when the file, section or key is missing.
  static std::string GetString(const std::string& file, const std::string& section, const std::string& key,
                               const std::string& def = "");
  // The value as a number (decimal, or with 0x/0o/0b), def when missing or
  // empty, 0 when it does not start with a number.
  static int GetInt(const std::string& file, const std::string& section, const std::string& key, int def);
  static bool HasKey(const std::string& file, const std::string& section, const std::string& key);
  static std::vector<std::string> SectionNames(const std::string& file);
  static std::vector<std::string> KeyNames(const std::string& file, const std::string& section);
  static std::vector<std::pair<std::string, std::string>> Section(const std::string& file, const std::string& section);

  // Sets a key; a null key removes the section, a null value the key. The
  // file and section are created when missing. Lines are written with CRLF.
  static bool Write(const std::string& file, const char* section, const char* key, const char* value);
};

// Windows-shaped forms for code that works with character buffers.
// A null section lists the section names, a null key the section's keys,
// each ended by NUL and the list by a second NUL.
uint32_t GetPrivateProfileString(const char* section, const char* key, const char* def, char* out, uint32_t size,
                                 const char* file);
uint32_t GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);

}  // namespace platform
