#include "settingsfiles.h"

#include <cstring>

#include "countryinfo.h"
#include "parvio/fileservices.h"
#include "wintypes.h"

namespace parvio {

std::string SettingsFilePath(const char* name, bool* haveFolder) {
  char folder[MAX_PATH] = "";
  bool have = srvPrd_GetSettingFilePath(folder) == 1;
  if (haveFolder) *haveFolder = have;
  return std::string(have ? folder : "") + name;
}

std::string CutText(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = maxBytes;
  // Step back over continuation bytes to the start of the cut sequence.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

void CopyText(const std::string& text, char* out, size_t size) {
  if (size == 0) return;
  std::string cut = CutText(text, size - 1);
  std::memcpy(out, cut.c_str(), cut.size() + 1);
}

std::optional<std::string> HeadingLine(unsigned id, size_t maxChars) {
  CCountryInfo country;
  std::string text = CutText(country.LoadText(id), maxChars);
  if (text.empty()) return std::nullopt;
  size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace parvio
