/*
 * Implements the others-page model. Open reads the automatic-trace keys and the working copy's
 * fields into OthersValues, the page edits those values, and Commit writes them back, the
 * automatic-trace keys first. The checks run on leaving the page (CheckSaveName,
 * BrowsedNameAllowed, PreTriggerAllowed) use the same values and the mode fixed at construction,
 * which also picks the page's own extension and browse filter. The date helpers convert between
 * picker fields and seconds in local time.
 */
#include "trace/core/otherspage.h"

#include <algorithm>
#include <cctype>

#include "trace/core/traceids.h"

namespace trace {
namespace {

std::string Lower(std::string text) {
  // Each byte goes through unsigned char because std::tolower on a negative char value is
  // undefined.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The extension after the last dot of the file part, without the dot; the
// second member tells whether there is one.
std::pair<std::string, bool> ExtensionOf(const std::string& path) {
  // A dot before the last separator belongs to a folder, so "dir.v1/trace" has no extension. A
  // trailing dot, as in "trace.", gives an empty extension that still counts as present.
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {"", false};
  return {Lower(path.substr(dot + 1)), true};
}

}  // namespace

int OthersPageModel::MaxPreTrigger(int mode, CTraceSetting& setting, int capacity) {
  // Example: a real-time trigger count of 1000 gives 999. A historical capacity of 0 gives -1, so
  // PreTriggerAllowed refuses every count.
  return (IsRealTime(mode) ? setting.GetRealTrgTraceDataNum() : capacity) - 1;
}

OthersValues OthersPageModel::Open(CTraceSetting& setting, stWaveSetting& work, int64_t now) const {
  OthersValues v;
  int32_t on = 0, time = 0, save = 0;
  v.saveFile = setting.ReadAutoTrace(mode_, &on, &time, &save);
  v.autoTrace = on != 0;
  v.autoSave = save != 0;
  // A stored time of 0 or less is read as no start set, so the page proposes now.
  v.start = time > 0 ? time : now;
  if (IsRealTime(mode_)) {
    v.realMethod = work.nRealMethod != 0 ? 1 : 0;
    // Monitor polling forces the sampling index in the working copy itself, not only in the shown
    // values.
    if (!v.realMethod) work.nSamplingIdx = kRealSamplingMonitor;
    v.sampling = work.nSamplingIdx;
    v.preTrigger = work.nPreTrigger;
    v.option = work.nRecMode == 1 ? 1 : 0;
  } else {
    v.sampling = work.nSamplingIdx;
    // The count is compared unsigned, so a negative stored count is over max too.
    if (static_cast<uint16_t>(work.nPreTrigger) > static_cast<unsigned>(std::max(max_, 0)))
      work.nPreTrigger = static_cast<int16_t>(max_);
    v.preTrigger = work.nPreTrigger;
    v.option = work.nHistOption == 1 ? 1 : 0;
  }
  return v;
}

void OthersPageModel::SetRealMethod(stWaveSetting& work, bool on) const {
  work.nRealMethod = on ? 1 : 0;
  if (!on) work.nSamplingIdx = kRealSamplingMonitor;
}

void OthersPageModel::Commit(CTraceSetting& setting, stWaveSetting& work, const OthersValues& v) const {
  stAutoTraceSetting automatic;
  automatic.mode = mode_;
  automatic.on = v.autoTrace ? 1 : 0;
  // The start is narrowed to the 32-bit interval key.
  automatic.interval = static_cast<int32_t>(v.start);
  automatic.saveOn = v.autoSave ? 1 : 0;
  automatic.saveFile = v.saveFile;
  setting.WriteAutoTrace(automatic);
  work.nSamplingIdx = static_cast<int16_t>(v.sampling);
  work.nPreTrigger = static_cast<int16_t>(v.preTrigger);
  if (IsRealTime(mode_)) {
    work.nRecMode = v.option == 1 ? 1 : 0;
    work.nRealMethod = v.realMethod ? 1 : 0;
  } else {
    // Any historical option other than 0 is stored as 1, whereas the real-time branch stores 1
    // only for option 1.
    work.nHistOption = v.option == 0 ? 0 : 1;
  }
}

bool OthersPageModel::AutomaticSaveArmed(const OthersValues& v) const {
  // Example: on the real-time page, autoTrace on with realMethod 0 (monitor polling) is not armed,
  // whatever autoSave says.
  return IsRealTime(mode_) ? v.autoTrace && v.realMethod : v.autoTrace && v.autoSave;
}

SaveNameCheck OthersPageModel::CheckSaveName(const OthersValues& v) const {
  const auto [extension, has] = ExtensionOf(v.saveFile);
  // Extensions are compared lowercased, so "LOG.CSV" is kept. A trailing dot gives "" and is
  // judged like a foreign extension.
  if (!has || extension == OwnExtension() || extension == "csv") return SaveNameCheck::Keep;
  // While armed, a foreign name keeps the page from being left; otherwise the previous name comes
  // back.
  return AutomaticSaveArmed(v) ? SaveNameCheck::Refuse : SaveNameCheck::Restore;
}

bool OthersPageModel::BrowsedNameAllowed(const std::string& path) const {
  // Unlike CheckSaveName, a path without an extension yields "" here and is refused.
  const std::string extension = ExtensionOf(path).first;
  return extension == OwnExtension() || extension == "csv";
}

const char* OthersPageModel::OwnExtension() const { return IsRealTime(mode_) ? "rtm" : "him"; }

uint32_t OthersPageModel::BrowseFilterText() const {
  return IsRealTime(mode_) ? kTextRealSaveFilter : kTextHistSaveFilter;
}

bool StartDateAllowed(const LocalDateTime& d) {
  // The day is bounded by 31 whatever the month. mktime in LocalToSeconds normalizes a date such
  // as February 30.
  if (d.year < 1970 || d.year > 2038 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return false;
  // Example: 2038-01-18 passes; 2038-01-19 and 2038-02-01 fail.
  return !(d.year == 2038 && (d.month > 1 || d.day >= 19));
}

int64_t LocalToSeconds(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // A value of -1 lets mktime decide whether daylight saving applies at that local time.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

LocalDateTime SecondsToLocal(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // localtime_r fills the caller's tm instead of shared static storage.
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace trace
