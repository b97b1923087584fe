/*
 * Locates and reads the INI files beside the program and in the settings folder, and writes the
 * settings file. Every read goes through ReadValue, which returns an empty string for a null
 * section or key and cuts the value to 199 bytes on a UTF-8 boundary. The integer readers parse
 * that text with ParseSettingInt, so an absent or empty value yields the default.
 */
#include "shell/core/appsettings.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "parvio.h"
#include "paths.h"
#include "profile.h"
#include "shell/core/shellids.h"
#include "textfile.h"

namespace {

constexpr size_t kValueChars = 200;  // buffer of the value, NUL included

// Cuts a value to what fits the buffer, never inside a UTF-8 sequence.
std::string FitValue(std::string value) { return platform::CutUtf8(std::move(value), kValueChars - 1); }

std::string ProgramFile(const char* fileName) {
  // A null file name gives the program folder itself.
  return platform::NativePath(platform::ProgramFolder() + (fileName ? fileName : ""));
}

std::string ReadValue(const std::string& path, const char* section, const char* key) {
  if (!section || !key) return {};
  return FitValue(platform::Profile::GetString(path, section, key, ""));
}

}  // namespace

namespace shell {

int ParseSettingInt(const std::string& value, int def) {
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  if (i == value.size()) return def;
  bool negative = false;
  if (value[i] == '+' || value[i] == '-') negative = value[i++] == '-';
  long long number = 0;
  for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
    number = number * 10 + (value[i] - '0');
    // Capping at INT_MAX + 1 keeps the sum from overflowing long long and still lets "-2147483648"
    // reach INT_MIN; a positive value past INT_MAX becomes INT_MAX below.
    if (number > INT_MAX) number = INT_MAX + 1LL;  // clamp; the sign decides below
  }
  if (negative) number = -number;
  if (number > INT_MAX) number = INT_MAX;
  if (number < INT_MIN) number = INT_MIN;
  return static_cast<int>(number);
}

}  // namespace shell

int GetExeFolder(char* buffer, int size) {
  std::string folder = platform::ProgramFolder();
  if (folder.empty()) return shell::kErrNoModuleState;
  // A null buffer or zero size only checks that the folder is known; otherwise the copy is cut to
  // size - 1 characters and terminated.
  if (buffer && size > 0) {
    size_t n = std::min(folder.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, folder.data(), n);
    buffer[n] = '\0';
  }
  return 0;
}

std::string GetExeFolder() { return platform::ProgramFolder(); }

std::string ReadIniString(const char* section, const char* key, const char* fileName) {
  return ReadValue(ProgramFile(fileName), section, key);
}

int ReadIniInt(const char* section, const char* key, int def, const char* fileName) {
  return shell::ParseSettingInt(ReadIniString(section, key, fileName), def);
}

std::string ReadAppIniString(const char* section, const char* key) {
  return ReadIniString(section, key, shell::kAppIniFile);
}

int ReadAppIniInt(const char* section, const char* key, int def) {
  return ReadIniInt(section, key, def, shell::kAppIniFile);
}

std::string SettingFilePath(const char* fileName) {
  char folder[MAX_PATH] = "";
  std::string name = fileName ? fileName : "";
  // When the folder call does not return 1 or gives an empty folder, the bare file name is
  // returned.
  if (srvPrd_GetSettingFilePath(folder) != 1 || folder[0] == '\0') return name;
  std::string path = folder;
  // A separator is added only when the folder does not already end in one.
  if (path.back() != '/' && path.back() != '\\') path += '/';
  return platform::NativePath(path + name);
}

std::string ReadSettingFileString(const char* section, const char* key, const char* fileName) {
  return ReadValue(SettingFilePath(fileName), section, key);
}

std::string ReadSettingString(const char* section, const char* key) {
  return ReadSettingFileString(section, key, shell::kSettingFile);
}

int ReadSettingInt(const char* section, const char* key, int def) {
  return shell::ParseSettingInt(ReadSettingString(section, key), def);
}

BOOL WriteSettingString(const char* section, const char* key, const char* text) {
  return platform::WritePrivateProfileString(section, key, text, SettingFilePath(shell::kSettingFile).c_str())
             ? TRUE
             : FALSE;
}

BOOL WriteSettingInt(const char* section, const char* key, int number) {
  return WriteSettingString(section, key, std::to_string(number).c_str());
}

int GetCurrentStationNo() {
  short connection = 0;
  // Any nonzero result from srvPrd_Amp_Rd gives -1.
  return srvPrd_Amp_Rd(&connection) == 0 ? connection : -1;
}

