// What the "others" page of a trace settings sheet decides (both modes):
// the pre-trigger limit, the automatic-trace settings of "LoaderSetting.INI",
// the fields of the working copy it fills and stores, and the checks run
// when the page is left.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "trace/core/tracesetting.h"

namespace trace {

// The page's values as the controls hold them.
struct OthersValues {
  int sampling = 0;         // combo position, -1 none
  int preTrigger = 0;
  int option = 0;           // historical: nHistOption; real-time: nRecMode
  int realMethod = 0;       // real-time only
  bool autoTrace = false;
  bool autoSave = false;
  int64_t start = 0;        // automatic-trace start, seconds since 1970
  std::string saveFile;
};

// A calendar date and time of day as the pickers show them.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// What becomes of an edited automatic-save name when the page is left.
enum class SaveNameCheck { Keep, Refuse, Restore };

class OthersPageModel {
 public:
  // maxPreTrigger: the historical window's capacity - 1, or the real-time
  // trigger sample count - 1 (MaxPreTrigger).
  OthersPageModel(int mode, int maxPreTrigger) : mode_(mode), max_(maxPreTrigger) {}

  static int MaxPreTrigger(int mode, CTraceSetting& setting, int capacity);

  int Mode() const { return mode_; }
  int Max() const { return max_; }

  // Opening: the automatic-trace settings and the working copy's fields.
  // The historical count is limited to max, also in the working copy; the
  // real-time monitor-polling method forces sampling index 3 there.
  OthersValues Open(CTraceSetting& setting, stWaveSetting& work, int64_t now) const;
  // Command 2739 of the real-time page: the working copy follows at once.
  void SetRealMethod(stWaveSetting& work, bool on) const;
  // OK: the four automatic-trace keys, then the working copy's fields.
  void Commit(CTraceSetting& setting, stWaveSetting& work, const OthersValues& values) const;

  // Whether the automatic start and the automatic save can happen: the
  // historical page with both on, the real-time page with the automatic
  // trace and the trigger method on.
  bool AutomaticSaveArmed(const OthersValues& values) const;
  // The check of an edited name: an extension other than the page's own
  // or ".csv" is refused while the automatic save is armed and otherwise
  // gives the previous name back; no extension passes.
  SaveNameCheck CheckSaveName(const OthersValues& values) const;
  // A file chosen with the browse button: the page's own extension or "csv".
  bool BrowsedNameAllowed(const std::string& path) const;
  // The pre-trigger count within 0..max.
  bool PreTriggerAllowed(long long count) const { return count >= 0 && count <= max_; }
  const char* OwnExtension() const;   // "him" or "rtm"
  uint32_t BrowseFilterText() const;  // text 14959 or 14958

 private:
  int mode_;
  int max_;
};

// A date that a 32-bit count of seconds since 1970 can hold: 1970-01-01 to
// 2038-01-18 (the 19th is where the count runs out).
bool StartDateAllowed(const LocalDateTime& date);
// Local date and time <-> seconds since 1970.
int64_t LocalToSeconds(const LocalDateTime& local);
LocalDateTime SecondsToLocal(int64_t seconds);

}  // namespace trace
