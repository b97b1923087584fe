// The settings functions every window uses: "Kemrin.INI" and other tables
// beside the program (read only) and "LoaderSetting.INI" in the settings
// folder (read and written). Strings are UTF-8 and read into at most 200
// characters, as the windows expect. These may run on worker threads.
#pragma once

#include <string>

#include "wintypes.h"

// The program's folder with a trailing separator, cut to size - 1
// characters; 0, or -5 when the program's folder cannot be told.
int GetExeFolder(char* buffer, int size);
std::string GetExeFolder();

std::string ReadIniString(const char* section, const char* key, const char* fileName);
int ReadIniInt(const char* section, const char* key, int def, const char* fileName);
std::string ReadAppIniString(const char* section, const char* key);
int ReadAppIniInt(const char* section, const char* key, int def);

std::string ReadSettingFileString(const char* section, const char* key, const char* fileName);
std::string ReadSettingString(const char* section, const char* key);
int ReadSettingInt(const char* section, const char* key, int def);
BOOL WriteSettingString(const char* section, const char* key, const char* text);
BOOL WriteSettingInt(const char* section, const char* key, int number);

// The current connection number from the connection file; -1 when the
// file cannot be read.
int GetCurrentStationNo();

// Full path of a file in the settings folder (the bare name when no folder
// is registered).
std::string SettingFilePath(const char* fileName);

namespace shell {
// A settings value as a number: leading blanks skipped, trailing text
// ignored, text without digits 0; the default when the value is empty.
int ParseSettingInt(const std::string& value, int def);
}  // namespace shell
