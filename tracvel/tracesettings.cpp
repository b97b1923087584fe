// Exports of the settings files: reading a mode's block, writing it with
// its digital conditions, and writing single keys.
#include "traceaccess.h"
#include "traceparam.h"
#include "tracvel.h"

using tracvel::Trace;

extern "C" {

BOOL CreTrsMem(short mode, const char* folder, stTraceParam* block) {
  if (block == nullptr) return FALSE;
  const std::string path = tracvel::SettingsFilePath(mode, folder);
  tracvel::ReadTraceParam(path, *block);
  Trace().SetSettingsPath(path);
  Trace().SetParamCopy(mode, *block);
  return TRUE;
}

BOOL WriteLtrsTriggInf(short mode, const char* folder, const stTraceParam* block, const short codes[8]) {
  if (block == nullptr) return FALSE;
  const std::string path = tracvel::SettingsFilePath(mode, folder);
  Trace().SetSettingsPath(path);
  return tracvel::WriteTraceParam(path, *block, codes) ? TRUE : FALSE;
}

BOOL PutTrsData(const char* section, const char* key, int value) {
  if (section == nullptr || key == nullptr) return FALSE;
  const std::string path = Trace().SettingsPath();
  if (path.empty()) return FALSE;
  return tracvel::WriteSettingsValue(path, section, key, value) ? TRUE : FALSE;
}

}  // extern "C"
