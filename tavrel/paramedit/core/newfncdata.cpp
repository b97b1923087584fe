/*
 * Reads a drive's identity over a station and turns it into what the new-data dialog needs.
 * ReadDriveDefinition chains the steps: ReadCode fetches the type and version words,
 * DecodeTypeWord gives the variant and file kind, the file search finds the definition for that
 * kind and version, and CountCodeGroups sizes the loaded set. A non-zero status at any step ends
 * the chain and is returned.
 */
#include "paramedit/core/newfncdata.h"

#include <algorithm>

#include "parvio/errors.h"
#include "parvio/initdata.h"
#include "parvio/models.h"
#include "parvio/paramfiles.h"
#include "parvio/singleaccess.h"
#include "paths.h"
#include "wintypes.h"

namespace paramedit {
namespace {
constexpr int kRegionCount = 5;
constexpr unsigned char kCodeU96 = 96, kGroupU = 250;
constexpr unsigned char kCodeW87 = 87, kGroupW = 15;
constexpr int kLiftDriveType = 14;
constexpr int kSearchByVersion = 2;
constexpr int kConvertCancelFlags = 1;

// The signed word comes back bit for bit as unsigned, and value is set even when the status
// reports a failure.
int ReadCode(int station, unsigned char code, unsigned char group, uint16_t& value) {
  int16_t raw = 0, replyStatus = 0;
  const int status = srvPrd_Para_OneFuncComRd(static_cast<int16_t>(station), code, group, &raw, &replyStatus);
  value = static_cast<uint16_t>(raw);
  return status;
}
}  // namespace

std::vector<std::string> RegionTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < kRegionCount; ++i) {
    char text[MAX_PATH] = "";
    srvPrd_Fnc_GetLangString(i, text);
    // Empty names are dropped, so a position in the result need not equal the variant index passed
    // to the library.
    if (text[0]) texts.emplace_back(text);
  }
  return texts;
}

int InitialStationIndex(const StationList& list) {
  if (list.texts.empty()) return -1;
  if (list.selected >= 0) return list.selected;
  // Example: three stations, nothing selected and current 0 give index 2.
  return list.current == 0 ? static_cast<int>(list.texts.size()) - 1 : 0;
}

DriveTypeWord DecodeTypeWord(uint16_t u96) {
  DriveTypeWord word;
  // Example: u96 0xE020 has 2 in bits 4 to 7 and 14 in bits 12 to 15, giving variant 1 and the
  // lift kind; zero region bits give variant -1.
  word.variant = ((u96 >> 4) & 0xF) - 1;
  word.fileKind = ((u96 >> 12) & 0xF) == kLiftDriveType ? kParaSetTypeRavo : 0;
  return word;
}

int CountCodeGroups(const stParaSet& set, int firstIndex) {
  int count = 0;
  char previous = '\0';
  const int first = std::max(firstIndex, 1);
  for (int i = first; i <= set.entryCount && i <= kParaEntryMax; ++i) {
    const char letter = set.entries[i - 1].name[0];
    // A group starts at the first entry looked at and at each change of first letter, so names A1,
    // A2, B1 count 2.
    if (i == first || letter != previous) ++count;
    previous = letter;
  }
  return count + (set.defineValue2 != 0 ? 1 : 0);
}

DriveDefinition ReadDriveDefinition(int station, stParaSet& set, int fileKind) {
  DriveDefinition out;
  out.fileKind = fileKind;
  uint16_t u96 = 0, w87 = 0;
  if ((out.status = ReadCode(station, kCodeU96, kGroupU, u96)) != 0) return out;
  const DriveTypeWord type = DecodeTypeWord(u96);
  out.fileKind = type.fileKind;
  if ((out.status = ReadCode(station, kCodeW87, kGroupW, w87)) != 0) return out;
  set.w87Value = w87;
  char found[MAX_PATH] = "";
  if ((out.status = srvPrd_File_Search(kSearchByVersion, out.fileKind, w87, found)) != 0) return out;
  // Without a file of its version the search names the folder alone, which
  // is no definition: the drive is not one the installation knows.
  const std::string path = found;
  if (platform::IsDirectory(platform::NativePath(path)) ||
      srvPrd_ParaIni_XRd(out.fileKind, &set, kConvertCancelFlags, found) != 0) {
    out.definitionUnreadable = true;
    out.status = kPrdOpenError;
    return out;
  }
  srvPrd_Para_ChangeInitSet(&set, type.variant, 0);
  out.initDataPath = path;
  // Without special groups, or with defineValue3 below 1, counting starts at entry 1.
  out.firstIndex = set.defineValue2 != 0 && set.defineValue3 >= 1 ? set.defineValue3 : 1;
  out.entryCount = set.entryCount;
  out.groupCount = CountCodeGroups(set, out.firstIndex);
  return out;
}

}  // namespace paramedit
