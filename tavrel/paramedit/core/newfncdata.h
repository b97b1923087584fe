// What the new-data dialog decides without a window: the region texts, the
// station it selects when it opens, what a drive's type word says about
// its data, and the reading of a drive's type and version into a set of
// its own from the definition the installation has for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paramedit/core/sheetlayout.h"
#include "parvio/paraset.h"

namespace paramedit {

// The region variants' names (indexes 0 to 4), empty names left out.
std::vector<std::string> RegionTexts();

// The entry the station list selects when the dialog opens: the current
// connection's; with no current connection the last one listed; when the
// current one is not listed, the first. -1 for an empty list.
int InitialStationIndex(const StationList& list);

struct DriveTypeWord {
  int variant = 0;   // initial-setting variant: the region bits 4 to 7 minus 1
  int fileKind = 0;  // 4 for a lift drive (type 14 in bits 12 to 15), else 0
};
DriveTypeWord DecodeTypeWord(uint16_t u96);

// Groups of a set's codes from firstIndex on: the changes of the first
// letter of the names (the first entry counts), plus 1 when the set has
// special groups (defineValue2).
int CountCodeGroups(const stParaSet& set, int firstIndex);

struct DriveDefinition {
  int status = 0;                     // 0, or the status of the step that failed
  bool definitionUnreadable = false;  // the definition found could not be read
  int fileKind = 4;
  std::string initDataPath;           // the definition read; empty unless it was read
  int firstIndex = 1;
  int entryCount = 0;
  int groupCount = 0;                 // 0 unless the whole read succeeded
};

// Reads u96 and W87 of a station's drive, finds the definition of the
// drive's version and reads it into set (its groupTable kept), switched to
// the drive's variant. fileKind is the kind before the read, kept when u96
// cannot be read.
DriveDefinition ReadDriveDefinition(int station, stParaSet& set, int fileKind);

}  // namespace paramedit
