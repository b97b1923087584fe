/*
 * Saves and loads a trace mode's binary files and passes the file's details to the wave-print
 * record. A save writes a header copy, the sample records of the present slots and, for real-time
 * traces, the status words. A load reads the whole file and runs CheckTraceImage on a copy of the
 * header. Only if that check passes does it clear the mode's areas, install the header, allocate
 * the areas and copy the samples in the same slot order that the save wrote them. The Tell
 * functions turn a load's outcome, out-of-range fields and damage into one message for the user.
 */
#include "trace/core/tracefile.h"
#include "trace/core/triggersource.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "paths.h"
#include "textfile.h"
#include "textformat.h"
#include "trace/core/traceheader.h"
#include "trace/core/traceids.h"
#include "trace/core/tracenumbers.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "tracvel.h"

namespace trace {
namespace {

// The state given to an area after a file has filled it.
constexpr int32_t kAreaLoaded = 2;
// The longest time stamp handed to the print record, in characters cut by CutUtf8.
constexpr size_t kTimeStampChars = 23;

template <size_t N>
bool Terminated(const char (&text)[N]) {
  // An array counts as terminated when any byte in it is zero, so a text filling all N bytes
  // without a zero fails the check.
  return std::memchr(text, '\0', N) != nullptr;
}

// Checks every text array of the header before any code treats one as a C string.
bool TextsTerminated(const stTraceInfo& info) {
  const stWaveSetting& w = info.stWave;
  if (!Terminated(info.szMachineType) || !Terminated(w.szTrgLevelUnit)) return false;
  for (const auto& name : w.szChName)
    if (!Terminated(name)) return false;
  for (const auto& text : w.szStationText)
    if (!Terminated(text)) return false;
  return true;
}

// A historical header with a capacity of zero or less uses the default of 512 samples.
int32_t HistCapacity(const stTraceInfo& info) { return info.nCapacity > 0 ? info.nCapacity : kDefaultHistCapacity; }

void AppendBytes(std::string& out, const void* data, size_t size) {
  out.append(static_cast<const char*>(data), size);
}

// A file's trigger is one of the samples it holds: one before them
// (beforeSamples) or past them is none, wherever the window shows it.
void KeepTriggerOfSamples(stTraceInfo& header, bool beforeSamples) {
  // The trigger is dropped when the caller says it lies before the saved samples, or when its
  // position is at or past the sample count. For example, with 100 samples a position of 100
  // clears both the found flag and the position.
  if (header.nTrgFound == 0 || (!beforeSamples && header.nTrgPos < header.nSampleCount)) return;
  header.nTrgFound = 0;
  header.nTrgPos = 0;
}

void AppendSamples(std::string& out, const stTraceInfo& info, const stTraceArea& area, uint32_t first, uint32_t n) {
  // Each sample record holds one value per present slot, in slot order, which is the order
  // LoadTraceImage reads them back. A missing array, or an index beyond the capacity, is written
  // as 0 so that the record keeps its size.
  for (uint32_t i = first; i < first + n; ++i)
    for (int k = 0; k < kAnalogCount; ++k)
      if (SlotPresent(info.stWave, k)) {
        const int32_t v = area.data[k] != nullptr && static_cast<int32_t>(i) < area.capacity ? area.data[k][i] : 0;
        AppendBytes(out, &v, sizeof v);
      }
}

// Formats the file's modification time with the mode's language text, or with a default format
// when the text is empty. A failed stat, or a result that does not fit 128 bytes, gives an empty
// stamp.
std::string TraceTitleStamp(int mode, const std::string& path) {
  struct stat st {};
  if (::stat(platform::NativePath(path).c_str(), &st) != 0) return {};
  std::tm local{};
  localtime_r(&st.st_mtime, &local);
  std::string format = Services().Text(IsRealTime(mode) ? kTextRealTimeStamp : kTextHistTimeStamp);
  if (format.empty()) format = "%Y/%m/%d %H:%M:%S";
  char text[128] = "";
  if (std::strftime(text, sizeof text, format.c_str(), &local) == 0) return {};
  return platform::CutUtf8(text, kTimeStampChars);
}

// Allocates the mode's trace area for a header that has already been checked. A real-time capacity
// is realChannelBytes / 4 (4096 bytes gives 1024 samples); a historical capacity comes from the
// header. The area's counters are set so that first is 0 and last is n - 1, which is -1 for an
// empty trace.
bool AllocateArea(int mode, const stTraceInfo& header, int32_t realChannelBytes) {
  stTraceArea& area = *GetModeTraceArea(mode);
  const bool real = IsRealTime(mode);
  const int32_t capacity = real ? realChannelBytes / 4 : HistCapacity(header);
  const unsigned bytes = static_cast<unsigned>(capacity) * 4u;
  if (real) {
    // Real-time traces need both the trace area and the status area. If the status area is
    // refused, the trace area just obtained is deleted so that neither is left half-made.
    if (!GetTraceDataArea(kTraceAreaId, &area, bytes)) {
      Services().InfoId(kTextNoTraceArea);
      return false;
    }
    if (!GetBnkStsArea(static_cast<unsigned>(realChannelBytes))) {
      Services().InfoId(kTextNoStatusArea);
      DeleteIDTraceArea(kTraceAreaId, static_cast<short>(mode));
      return false;
    }
    pBankStatus = getBankBuff();
  } else if (!GetHstTraceDataArea(kTraceAreaId, &area, bytes)) {
    return false;
  }
  // By index: the area record is packed, so its pointers may lie unaligned.
  for (int k = 0; k < kAnalogCount; ++k)
    if (area.data[k]) std::memset(area.data[k], 0, bytes);
  const uint32_t n = header.nSampleCount;
  // Copies at most size - 1 bytes, so the tag keeps a zero terminator from the area's earlier
  // reset.
  std::strncpy(area.tag, real ? kRealAreaTag : kHistAreaTag, sizeof area.tag - 1);
  area.capacity = capacity;
  area.count = static_cast<int32_t>(n);
  area.first = 0;
  area.last = static_cast<int32_t>(n) - 1;
  area.state = kAreaLoaded;
  return true;
}

// Deletes the mode's trace area and resets both digital areas and the area record to zero. Each
// keeps only the mode's tag, so stale pointers and counts never outlive a load.
void ClearAreas(int mode) {
  const char* tag = IsRealTime(mode) ? kRealAreaTag : kHistAreaTag;
  DeleteModeTraceArea(mode);
  for (stDigitalArea* d : {GetDigitalArea1(mode), GetDigitalArea2(mode)}) {
    *d = stDigitalArea{};
    std::strncpy(d->tag, tag, sizeof d->tag - 1);
  }
  stTraceArea& area = *GetModeTraceArea(mode);
  area = stTraceArea{};
  std::strncpy(area.tag, tag, sizeof area.tag - 1);
}

}  // namespace

// Slots 0 to 2 are present when there are at least k + 1 analog channels. Slot 3 is present for a
// fourth analog channel or for any digital channel. For example, 2 analog and 1 digital channel
// give slots 0, 1 and 3, which is 3 values per record.
bool SlotPresent(const stWaveSetting& s, int k) {
  if (k < 3) return s.nAnalogCh >= k + 1;
  return k == 3 && (s.nAnalogCh >= 4 || s.nDigitalCh >= 1);
}

int SampleValues(const stWaveSetting& s) {
  int n = 0;
  for (int k = 0; k < kAnalogCount; ++k) n += SlotPresent(s, k) ? 1 : 0;
  return n;
}

// For example, 100 samples with 3 values each take kTraceInfoBytes + 1200 bytes, plus 200 more
// with status words. The count is widened to 64 bits so that the product cannot overflow.
uint64_t TraceFileBytes(const stTraceInfo& info, bool withStatusWords) {
  const uint64_t n = info.nSampleCount;
  return kTraceInfoBytes + n * SampleValues(info.stWave) * 4 + (withStatusWords ? n * 2 : 0);
}

// Only record mode 1 limits the count, to one span of samples: a span of 1000 ms at a sampling of
// 2 ms gives 500. A sampling of zero or less keeps the acquired count.
uint32_t RealTimeSaveCount(uint32_t acquired) {
  const stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  if (w.nRecMode != 1) return acquired;
  const int sampling = GetSamplingMs(kModeRealTime);
  return sampling > 0 ? static_cast<uint32_t>(GetTraceSpanMs(kModeRealTime) / sampling) : acquired;
}

// Builds the whole file image in memory and writes it through WriteFileAtomic. The mode is marked
// as saved only when the write succeeds; nothing-to-save, cancel and failure leave the unsaved
// mark as it was.
SaveOutcome SaveTraceFile(int mode, const std::string& path, int32_t* savedSampleCount) {
  stTraceInfo& info = *GetTraceInfo(mode);
  if (info.nSampleCount == 0) {
    Services().Ask(Services().Text(kTextNothingToSave), kTextNothingToSave, Buttons::Ok);
    return SaveOutcome::NothingToSave;
  }
  const stTraceArea& area = *GetModeTraceArea(mode);
  // Copies: the records are packed, and std::min and std::max take references.
  const int32_t capacity = area.capacity;
  const uint32_t sampleCount = info.nSampleCount;
  std::string bytes;
  if (!IsRealTime(mode)) {
    // Never past the samples the area holds.
    const uint32_t n = std::min<uint32_t>(sampleCount, static_cast<uint32_t>(std::max(capacity, 0)));
    // The header is copied and then given the clamped sample count, so the written header
    // describes exactly the records that follow it.
    stTraceInfo header = info;
    header.nSampleCount = n;
    KeepTriggerOfSamples(header, false);
    AppendBytes(bytes, &header, sizeof header);
    AppendSamples(bytes, header, area, 0, n);
  } else {
    // savedSampleCount receives the acquired count before any dialog, so a cancelled save still
    // reports it.
    const uint32_t acquired = GetTraceSampleCount(mode);
    if (savedSampleCount) *savedSampleCount = static_cast<int32_t>(acquired);
    uint32_t n = RealTimeSaveCount(acquired);
    uint32_t first = 0;
    bool triggerBefore = false;
    if (info.stWave.nRecMode == 1) {
      if (Services().Ask(Services().Text(kTextSaveOneSpan), kTextSaveOneSpan, Buttons::OkCancel) != kAnswerOk)
        return SaveOutcome::Cancelled;
      const int sampling = GetSamplingMs(mode);
      // The first saved sample is the one the view starts at. For example, a view start of 300 ms
      // at a sampling of 2 ms gives first = 150, and a trigger found at 400 is moved to 250,
      // relative to the saved samples.
      first = sampling > 0 ? info.nViewStartMs / static_cast<uint32_t>(sampling) : 0;
      if (info.nTrgFound != 0 && first <= info.nTrgPos) info.nTrgPos -= first;
      else triggerBefore = true;
      // If first is at or past the acquired count, nothing is saved; otherwise at most the samples
      // remaining after first are saved.
      n = first >= acquired ? 0 : std::min(n, acquired - first);
    }
    const uint32_t held = static_cast<uint32_t>(std::max(capacity, 0));
    // Also limits the count to the samples the area holds after first, so AppendSamples and the
    // status copy never read past the area.
    if (first >= held) n = 0;
    else n = std::min(n, held - first);
    stTraceInfo header = info;
    header.nSampleCount = n;
    KeepTriggerOfSamples(header, triggerBefore);
    AppendBytes(bytes, &header, sizeof header);
    AppendSamples(bytes, header, area, first, n);
    // Status words are appended only when BankStatus returns an array, starting at the same first
    // sample. The file then has exactly n words more, which is the second size that
    // CheckTraceImage accepts.
    if (const uint16_t* status = BankStatus()) AppendBytes(bytes, status + first, n * sizeof(uint16_t));
  }
  if (!platform::WriteFileAtomic(path, bytes)) return SaveOutcome::Failed;
  TraceUnsaved(mode) = 0;
  return SaveOutcome::Saved;
}

LoadOutcome CheckTraceImage(int mode, const std::string& bytes, int32_t realChannelBytes, stTraceInfo* out,
                            std::vector<HeaderField>* fields, TraceDamage* damage) {
  // Checks the image in a fixed order (size of the header, channel counts, terminated texts, field
  // ranges, sample count, exact file size) and stops at the first failure. Only the copy of the
  // header is read, and it is handed out only when every check passes.
  if (fields) fields->clear();
  TraceDamage found;
  const auto damaged = [&](TraceDamage::Kind kind, int64_t value, int64_t expected) {
    found = {kind, value, expected};
    if (damage) *damage = found;
    return LoadOutcome::Damaged;
  };
  // damage is reset to None first, so that a caller reusing a TraceDamage never sees an old kind.
  if (damage) *damage = found;
  const auto size = static_cast<int64_t>(bytes.size());
  if (bytes.size() < kTraceInfoBytes) return damaged(TraceDamage::ShortHeader, size, kTraceInfoBytes);
  stTraceInfo header;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (!ChannelCountsValid(header.stWave))
    return damaged(TraceDamage::ChannelCounts, header.stWave.nAnalogCh, header.stWave.nDigitalCh);
  if (!TextsTerminated(header)) return damaged(TraceDamage::OpenText, 0, 0);
  const std::vector<HeaderField> outside = FieldsOutOfRange(mode, header);
  // fields is filled even when a later check fails, so the message can still name the out-of-range
  // fields.
  if (fields) *fields = outside;
  if (RefusesFile(outside)) return LoadOutcome::Damaged;
  const bool real = IsRealTime(mode);
  // Taken in 64 bits, so the comparison with the unsigned sample count cannot wrap.
  const int64_t capacity = real ? realChannelBytes / 4 : HistCapacity(header);
  if (header.nSampleCount > capacity) return damaged(TraceDamage::TooManySamples, header.nSampleCount, capacity);
  // A historical file must have exactly the size its header describes. A real-time file may also
  // have that size plus one status word per sample.
  const bool exact = static_cast<uint64_t>(size) == TraceFileBytes(header, false) ||
                     (real && static_cast<uint64_t>(size) == TraceFileBytes(header, true));
  if (!exact) return damaged(TraceDamage::SizeMismatch, size, static_cast<int64_t>(TraceFileBytes(header, false)));
  if (out) *out = header;
  return LoadOutcome::Loaded;
}

LoadOutcome LoadTraceImage(int mode, const std::string& bytes, int32_t realChannelBytes,
                           std::vector<HeaderField>* fields, TraceDamage* damage) {
  stTraceInfo header;
  const LoadOutcome check = CheckTraceImage(mode, bytes, realChannelBytes, &header, fields, damage);
  if (check != LoadOutcome::Loaded) return check;
  // Fields are held to their ranges in the copy of the header, before any record of the open trace
  // is touched.
  HoldToRanges(mode, header);

  // The old areas are cleared before the new header is installed, so a failed allocation leaves an
  // empty trace rather than a mix of old and new.
  ClearAreas(mode);
  stTraceInfo& info = *GetTraceInfo(mode);
  info = header;
  setWaveInfForPrintMcnType(static_cast<short>(mode), info.szMachineType);
  if (!AllocateArea(mode, header, realChannelBytes)) {
    // Nothing was loaded: the header must not promise samples.
    info.nSampleCount = 0;
    info.nValid = 0;
    return LoadOutcome::NoArea;
  }

  stTraceArea& area = *GetModeTraceArea(mode);
  const int values = SampleValues(header.stWave);
  const char* record = bytes.data() + kTraceInfoBytes;
  for (uint32_t i = 0; i < header.nSampleCount; ++i) {
    for (int k = 0; k < kAnalogCount; ++k) {
      if (!SlotPresent(header.stWave, k)) continue;
      // memcpy is used because the records in the image may be unaligned. The allocation has
      // already made room for nSampleCount samples in each present slot.
      std::memcpy(&area.data[k][i], record, sizeof(int32_t));
      record += sizeof(int32_t);
    }
  }
  if (IsRealTime(mode)) {
    // Whatever follows the sample records is status data. By the size check, that is either 0 or
    // nSampleCount * 2 bytes.
    const size_t statusBytes = bytes.size() - kTraceInfoBytes - static_cast<size_t>(header.nSampleCount) * values * 4;
    if (uint16_t* status = BankStatus()) {
      std::memset(status, 0, static_cast<size_t>(realChannelBytes));
      std::memcpy(status, record, statusBytes);
    }
  }
  // Digital channels arrive in the slot-4 word of each record and are split into the two digital
  // areas afterwards.
  if (header.stWave.nDigitalCh > 0)
    TrgDigitalMemSeparation(&area, kDigitalCarrier, GetDigitalArea1(mode), GetDigitalArea2(mode));
  TraceUnsaved(mode) = 0;
  return LoadOutcome::Loaded;
}

LoadOutcome LoadTraceFile(int mode, const std::string& path, int32_t realChannelBytes,
                          std::vector<HeaderField>* fields, TraceDamage* damage) {
  // Both outputs are reset before reading, so an unreadable file reports no fields and no damage.
  if (fields) fields->clear();
  if (damage) *damage = {};
  const std::optional<std::string> bytes = platform::ReadWholeFile(path);
  if (!bytes) return LoadOutcome::Unreadable;
  const LoadOutcome outcome = LoadTraceImage(mode, *bytes, realChannelBytes, fields, damage);
  // The print information takes the file's name and time only after a successful load.
  if (outcome == LoadOutcome::Loaded) SetPrintInformation(mode, path);
  return outcome;
}

void TellNotWritten(uint32_t textId, const std::string& path) {
  Tell(textId, Services().Text(textId) + "\n\n(" + path + ")");
}

namespace {

struct DamageText {
  uint32_t id;
  const char* fallback;
  const char* spec;
};

// SizeMismatch and None both use the size text, which is the default after the switch.
DamageText TextOf(TraceDamage::Kind kind) {
  switch (kind) {
    case TraceDamage::ShortHeader:
      return {kTextDamageShortHeader, "it holds %s bytes, fewer than the %s of a trace file's header", "ss"};
    case TraceDamage::ChannelCounts:
      return {kTextDamageChannelCounts, "its header names %s analog and %s digital channels, which no trace has", "ss"};
    case TraceDamage::OpenText:
      return {kTextDamageOpenText, "a text of its header has no end", ""};
    case TraceDamage::TooManySamples:
      return {kTextDamageTooManySamples, "it says it holds %s samples, more than the %s a trace holds", "ss"};
    case TraceDamage::SizeMismatch:
    case TraceDamage::None:
      break;
  }
  return {kTextDamageSize, "it holds %s bytes where its header describes %s", "ss"};
}

// The found and expected numbers are passed as decimal strings, to match the "ss" spec. The
// open-text message has no conversions, so its language text is used only if it formats with none;
// otherwise the fallback is used.
std::string DamageDetail(const TraceDamage& damage) {
  const DamageText t = TextOf(damage.kind);
  const std::string found = std::to_string(damage.found);
  const std::string expected = std::to_string(damage.expected);
  const std::string text = Services().Text(t.id);
  if (t.spec[0] == '\0') return platform::FormatMatches(text, "") ? text : std::string(t.fallback);
  return platform::CheckedFormat(text, t.fallback, "ss", found.c_str(), expected.c_str());
}

// The one message of a refusal; a trace window that stays open says it
// keeps what it holds.
void TellRefusal(uint32_t id, std::string text, bool traceKept) {
  if (traceKept) text += " " + Services().Text(kTextOpenTraceKept);
  Tell(id, text);
}

}  // namespace

// A loaded file can still have fields held to their ranges, and those are told. A refusal that
// names fields takes priority over the damage message. NoArea reports nothing here.
void TellLoadOutcome(const std::string& path, LoadOutcome outcome, const std::vector<HeaderField>& fields,
                     const TraceDamage& damage, bool traceKept) {
  const std::string file = platform::FileNameOf(path);
  switch (outcome) {
    case LoadOutcome::Loaded:
      TellFieldsOutOfRange(path, fields);
      return;
    case LoadOutcome::Damaged:
      if (RefusesFile(fields)) {
        TellRefusal(kTextFieldsRefused, FieldsOutOfRangeText(path, fields), traceKept);
        return;
      }
      TellRefusal(kTextFileDamaged,
                  platform::CheckedFormat(Services().Text(kTextFileDamaged), "The trace file %s is damaged: %s.",
                                          "ss", file.c_str(), DamageDetail(damage).c_str()),
                  traceKept);
      return;
    case LoadOutcome::Unreadable:
      TellRefusal(kTextFileUnreadable,
                  platform::CheckedFormat(Services().Text(kTextFileUnreadable), "The trace file %s cannot be read.",
                                          "s", file.c_str()),
                  traceKept);
      return;
    case LoadOutcome::NoArea:
      return;  // told where the area was refused
  }
}

// Runs only CheckTraceImage with no header output, so the open trace is unchanged whichever way
// the check goes. Returns true, after telling the user, only when the file would be refused.
bool RefuseTraceFile(int mode, const std::string& path, int32_t realChannelBytes, bool traceKept) {
  std::vector<HeaderField> fields;
  TraceDamage damage;
  const std::optional<std::string> bytes = platform::ReadWholeFile(path);
  const LoadOutcome outcome =
      bytes ? CheckTraceImage(mode, *bytes, realChannelBytes, nullptr, &fields, &damage) : LoadOutcome::Unreadable;
  if (outcome == LoadOutcome::Loaded) return false;
  TellLoadOutcome(path, outcome, fields, damage, traceKept);
  return true;
}

// NaN gives 0. Other levels are rounded half away from zero and clamped to the 16-bit range, so
// 40000.0 gives 32767.
int16_t WholeLevel(double level) {
  if (std::isnan(level)) return 0;
  return static_cast<int16_t>(std::clamp<double>(std::round(level), INT16_MIN, INT16_MAX));
}

void SetPrintTriggerInfo(int mode, const TriggerSignalLookup& lookup) {
  constexpr int kMostPrintedDecimals = 6;
  stTraceInfo& info = *GetTraceInfo(mode);
  stWaveSetting& w = info.stWave;
  // With a lookup, the displayed level and the unit are cleared before the slots are scanned. A
  // trace with no analog trigger therefore keeps neither.
  if (lookup) {
    w.nTrgLevelDisp = 0;
    // Whole: a shorter unit must not leave the end of a longer one in the file.
    std::memset(w.szTrgLevelUnit, 0, sizeof w.szTrgLevelUnit);
  }
  for (int s = 0; s < kSlotCount; ++s) {
    int level = 0;
    std::string levelText;
    std::string unit;
    // Only analog slots with their trigger on get a level, value text and unit. Other slots still
    // reach the print record, but with level 0 and empty texts.
    if (s < w.nAnalogCh && s < kAnalogCount && w.nTrgOn[s] != 0) {
      TriggerSignal signal;
      signal.decimals = info.nFormat[s] & kFormatDecimalsMask;
      // The unit starts as the header's own unit, so without a lookup, or when the lookup returns
      // false, the header's unit is printed.
      signal.unit = w.szTrgLevelUnit;
      const double value = w.fTrgLevelValue[s];
      if (lookup && lookup(s, &signal)) {
        w.nTrgLevelDisp = WholeLevel(value);
        std::memset(w.szTrgLevelUnit, 0, sizeof w.szTrgLevelUnit);
        std::snprintf(w.szTrgLevelUnit, sizeof w.szTrgLevelUnit, "%s", signal.unit.c_str());
      }
      level = IsRealTime(mode) ? w.nTrgLevelDisp : w.nTrgLevel[s];
      // The printed decimals are clamped to 0 to 6. With none, the value is printed through
      // WholeLevel, so 12.5 prints as 13.
      const int decimals = std::clamp(signal.decimals, 0, kMostPrintedDecimals);
      levelText = decimals > 0 ? platform::Format("%.*f", decimals, value) : platform::Format("%d", WholeLevel(value));
      unit = signal.unit;
    }
    const bool analog = s < kAnalogCount;
    // The channel-function and filter arrays are read only for analog slots, and 0 is passed for
    // the others.
    setWaveInfForPrintTrgInf(static_cast<short>(mode), static_cast<short>(s), w.nChKind[s], w.nTrgOn[s], w.nTrgCond[s],
                             analog ? w.nChFunc[s] : 0, analog ? w.nFilter[s] : 0, w.nHistOption,
                             static_cast<short>(level), levelText.c_str(), unit.c_str());
  }
}

void SetPrintInformation(int mode, const std::string& path) {
  const short m = static_cast<short>(mode);
  setWaveInfForPrintTimeStamp(m, TraceTitleStamp(mode, path).c_str());
  setWaveInfForPrintFileName(m, platform::FileNameOf(path).c_str());
  SetPrintGraphInfo(mode);
}

// The file name is replaced with the language text for no file, and the time stamp is emptied.
void PrintAsUnsaved(int mode) {
  const short m = static_cast<short>(mode);
  setWaveInfForPrintFileName(m, Services().Text(kTextPrintNoFile).c_str());
  setWaveInfForPrintTimeStamp(m, "");
}

void SetPrintGraphInfo(int mode, const TriggerSignalLookup& triggerSignals) {
  const short m = static_cast<short>(mode);
  // The span and sampling texts come from the mode's current values, such as "500[ms]".
  const std::string span = platform::Format("%d[ms]", GetTraceSpanMs(mode));
  const std::string sampling = platform::Format("%d[ms]", GetSamplingMs(mode));
  const stWaveSetting& w = GetTraceInfo(mode)->stWave;
  int conditions[4];
  int functions[4];
  // The 16 bytes of the trigger conditions, and of the channel functions
  // followed by the filters, as the print record keeps them.
  const char* record = reinterpret_cast<const char*>(&w);
  // The arrays are copied by offset from the raw record bytes, into aligned ints, before they are
  // handed to the print record.
  std::memcpy(conditions, record + offsetof(stWaveSetting, nTrgCond), sizeof conditions);
  std::memcpy(functions, record + offsetof(stWaveSetting, nChFunc), sizeof functions);
  setWaveInfForPrintGraph(m, span.c_str(), sampling.c_str(), conditions, functions);
  SetPrintTriggerInfo(mode, triggerSignals);
}

}  // namespace trace
