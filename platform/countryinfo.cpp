/*
 * Keeps the country values of the program's registry key, the install path and the language module
 * that Country names. The constructor clears every member and reads everything; ApplyPending turns
 * a pending CountryNew into Country and writes all values back. The list is written only after it
 * has been read, so a list of zeros from Clear never replaces the stored one. The resource module
 * is loaded on the first LoadString or LoadText with a nonzero Country and is kept in m_module
 * after that.
 */
#include "countryinfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "paths.h"
#include "profile.h"
#include "registry.h"
#include "textformat.h"

namespace {

// The list text is cut to 1023 characters before it is parsed.
constexpr int kListChars = 1024;
constexpr const char* kDefaultLoadError = "The Resource DLL(%s) is not found";

// An unreadable value leaves the member as it was. The unsigned registry number is taken as
// signed, so 0xFFFFFFFF becomes -1.
bool ReadNumber(const char* name, int32_t& member) {
  uint32_t value = 0;
  if (!platform::Registry::ReadNumber(platform::kProgramKey, name, value)) return false;
  member = static_cast<int32_t>(value);
  return true;
}

}  // namespace

// kAll is -1, which sets every flag bit, so the list is read as well.
CCountryInfo::CCountryInfo() {
  Clear();
  Read(kAll);
}

CCountryInfo::CCountryInfo(int apply) : CCountryInfo() {
  if (apply == 1) ApplyPending();
}

CCountryInfo::~CCountryInfo() = default;

void CCountryInfo::Clear() {
  CountryNum = 0;
  m_list.clear();
  m_listRead = false;
  Country = 0;
  CountryNew = 0;
  InstallPath[0] = '\0';
}

// Returns 0 when the key is missing, or when the list was asked for and could not be read. A
// single missing number does not fail the read.
int CCountryInfo::Read(int flags) {
  if (!platform::Registry::KeyExists(platform::kProgramKey)) return 0;
  std::string install;
  if (platform::Registry::ReadString(platform::kProgramKey, "InstallPath", install)) {
    std::snprintf(InstallPath, sizeof InstallPath, "%s", install.c_str());
  }
  if (flags & kCountryNum) ReadNumber("CountryNum", CountryNum);
  if (flags & kCountry) ReadNumber("Country", Country);
  if (flags & kCountryNew) ReadNumber("CountryNew", CountryNew);
  // This runs after CountryNum has been read, because ReadList sizes the list by CountryNum.
  if ((flags & kCountryList) && !ReadList()) return 0;
  return 1;
}

// Takes CountryNum decimal numbers from "CountryList", each starting where
// the previous one ended; numbers the text lacks stay 0.
bool CCountryInfo::ReadList() {
  // A CountryNum of 0 or below gives an empty list. With CountryNum 3 and the text "81 1", the
  // list becomes {81, 1, 0}.
  m_list.assign(CountryNum > 0 ? static_cast<size_t>(CountryNum) : 0, 0);
  m_listRead = false;
  std::string text;
  if (!platform::Registry::ReadString(platform::kProgramKey, "CountryList", text)) return false;
  if (text.size() > kListChars - 1) text.resize(kListChars - 1);
  const char* p = text.c_str();
  for (int32_t& entry : m_list) {
    char* end = nullptr;
    long value = std::strtol(p, &end, 10);
    // strtol skips leading blanks and stops at the first text that is not a number, so "81 x 1"
    // yields only 81.
    if (end == p) break;
    entry = static_cast<int32_t>(value);
    p = end;
  }
  m_listRead = true;
  return true;
}

// Every requested value is tried, even after an earlier failure. The result is 0 if the key cannot
// be created or any write fails. The list is written as numbers each followed by a space, which is
// the form ReadList parses.
int CCountryInfo::Write(int flags) {
  using platform::Registry;
  if (!Registry::CreateKey(platform::kProgramKey)) return 0;
  bool ok = true;
  if (flags & kCountry) ok &= Registry::WriteNumber(platform::kProgramKey, "Country", static_cast<uint32_t>(Country));
  if (flags & kCountryNew)
    ok &= Registry::WriteNumber(platform::kProgramKey, "CountryNew", static_cast<uint32_t>(CountryNew));
  if (flags & kCountryList) {
    if (!m_listRead) {
      ok = false;
    } else {
      std::string text;
      for (int32_t n : m_list) text += std::to_string(n) + " ";
      ok &= Registry::WriteString(platform::kProgramKey, "CountryList", text);
    }
  }
  if (flags & kCountryNum)
    ok &= Registry::WriteNumber(platform::kProgramKey, "CountryNum", static_cast<uint32_t>(CountryNum));
  return ok ? 1 : 0;
}

// A CountryNew of 0 means nothing is pending. The result of Write(kAll) is ignored here.
int CCountryInfo::ApplyPending() {
  if (CountryNew == 0) return Country;
  Country = CountryNew;
  CountryNew = 0;
  Write(kAll);
  return Country;
}

// Returns the country when it was stored, and 0 when the write failed.
int CCountryInfo::SetCountryNew(int country) {
  CountryNew = country;
  return Write(kCountryNew) ? country : 0;
}

// With reread 0 this returns 0 without looking at anything. Otherwise it clears all members and
// rereads all of them.
int CCountryInfo::GetCountry(int reread) {
  if (!reread) return 0;
  Clear();
  return Read(kAll) ? Country : 0;
}

int CCountryInfo::GetCountryNew(int reread) {
  if (!reread) return 0;
  Clear();
  return Read(kAll) ? CountryNew : 0;
}

int CCountryInfo::GetCountryListItem(int index) const {
  // The index is 1-based. An index past CountryNum or past the list size gives 0.
  if (index < 1 || index > CountryNum || static_cast<size_t>(index) > m_list.size()) return 0;
  return m_list[static_cast<size_t>(index - 1)];
}

// %03d pads the number to three digits: Country 81 gives "res081.DLL", Country 5 gives
// "res005.DLL".
std::string CCountryInfo::DllName() const { return platform::Format("%s%03d.DLL", "res", Country); }

BOOL CCountryInfo::GetDllName(char* buffer, int size) const {
  std::string name = DllName();
  // The buffer must hold the name and its terminator, so "res081.DLL" needs 11 bytes.
  if (!buffer || static_cast<int>(name.size()) + 1 > size) return FALSE;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return TRUE;
}

std::shared_ptr<platform::ResourceModule> CCountryInfo::LoadResourceDll() const {
  return platform::ResourceModule::Load(DllName());
}

int CCountryInfo::GetLoadErrorText(char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  char dllName[MAX_PATH] = "";
  if (!GetDllName(dllName, sizeof dllName)) dllName[0] = '\0';
  // The message format comes from country.ini in the install path, section COUNTRY, key LoadErr
  // followed by the country, such as LoadErr81. The DLL name fills its %s.
  std::string iniPath = platform::Format("%s\\%s", InstallPath, "country.ini");
  std::string key = platform::Format("%s%d", "LoadErr", Country);
  std::string format = platform::Profile::GetString(iniPath, "COUNTRY", key, kDefaultLoadError);
  std::string text = platform::CheckedFormat(format, kDefaultLoadError, "s", dllName);
  // Text that does not fit is cut to the buffer, and the call reports 0.
  if (static_cast<int>(text.size()) + 1 > size) {
    std::memcpy(buffer, text.data(), static_cast<size_t>(size - 1));
    buffer[size - 1] = '\0';
    return 0;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}

int CCountryInfo::LoadString(uint32_t id, char* buffer, int size) {
  // With Country 0 no module is tried. If loading fails, m_module stays empty and the next call
  // tries again.
  if (Country == 0 || !buffer || size <= 0) return 0;
  if (!m_module) m_module = LoadResourceDll();
  std::string text;
  if (!m_module || !m_module->FindString(id, text)) return 0;
  // Returns the number of characters copied, cut to size - 1.
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

std::string CCountryInfo::LoadText(uint32_t id) {
  if (Country == 0) return {};
  if (!m_module) m_module = LoadResourceDll();
  std::string text;
  if (m_module) m_module->FindString(id, text);
  return text;
}
