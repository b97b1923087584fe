// Per-code switches of "IniFile\Function.ini": keys "Item_<code>" set to
// "TRUE" in sections "HexType" (written to files as a hexadecimal word)
// and "DisableFunc" (never read from a drive).
#pragma once

namespace parvio {

constexpr char kFunctionIni[] = "IniFile\\Function.ini";
constexpr char kHexTypeSection[] = "HexType";
constexpr char kDisableFuncSection[] = "DisableFunc";

bool FunctionIniSwitch(const char* section, const char* codeName);

}  // namespace parvio
