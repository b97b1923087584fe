/*
 * Builds names of files in the registered settings folder and takes single heading lines from the
 * language texts.
 */
#include "settingsfiles.h"

#include "countryinfo.h"
#include "parvio/fileservices.h"
#include "textlines.h"
#include "wintypes.h"

namespace parvio {

std::string SettingsFilePath(const char* name, bool* haveFolder) {
  char folder[MAX_PATH] = "";
  // Only a return of 1 counts as a folder.
  bool have = srvPrd_GetSettingFilePath(folder) == 1;
  if (haveFolder) *haveFolder = have;
  return std::string(have ? folder : "") + name;
}

std::optional<std::string> HeadingLine(unsigned id, size_t maxChars) {
  CCountryInfo country;
  std::string text = CutText(country.LoadText(id), maxChars);
  if (text.empty()) return std::nullopt;
  // A CR or LF ends the line, so "Ab\r\nCd" gives "Ab".
  size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace parvio
