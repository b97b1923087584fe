// The registry store: one INI-style file that stands in for the Windows
// registry. A section is a full key path with its hive spelled out
// ("[HKEY_LOCAL_MACHINE\SOFTWARE\Marvane\Tavrel]"), a value is "Name=text",
// the default value of a key is "@", numbers are written in decimal, and key
// paths and value names match without regard to case. The file is the one
// named by TAVREL_REGISTRY, by default ~/.config/tavrel/registry.ini.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Registry {
 public:
  static std::string FilePath();

  // "HKLM\x\y" and "HKEY_LOCAL_MACHINE/x/y/" both become
  // "HKEY_LOCAL_MACHINE\x\y".
  static std::string NormalKey(const std::string& keyPath);

  static bool KeyExists(const std::string& keyPath);
  static bool ReadString(const std::string& keyPath, const std::string& name, std::string& out);
  // False when the value is missing or is not a number.
  static bool ReadNumber(const std::string& keyPath, const std::string& name, uint32_t& out);
  static std::vector<std::string> SubKeys(const std::string& keyPath);  // names of direct children
  static std::vector<std::pair<std::string, std::string>> Values(const std::string& keyPath);

  static bool CreateKey(const std::string& keyPath);
  static bool WriteString(const std::string& keyPath, const std::string& name, const std::string& value);
  static bool WriteNumber(const std::string& keyPath, const std::string& name, uint32_t value);
  static bool DeleteValue(const std::string& keyPath, const std::string& name);
  // Removes the key and every key below it.
  static bool DeleteKeyTree(const std::string& keyPath);
};

// Key of the program's own values.
inline constexpr const char* kProgramKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvane\\Tavrel";
// Key whose "Path" value names the message manager's folder.
inline constexpr const char* kHubvoxKey = "HKEY_LOCAL_MACHINE\\Software\\Marvane\\Shared Tools\\Hubvox.exe";

}  // namespace platform
