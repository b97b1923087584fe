// Trace files: ".HIM" (historical, mode 0) and ".RTM" (real-time, mode 1).
// A file is the mode's whole stTraceInfo (1,570 bytes) followed by N sample
// records of S signed 32-bit values (one per present slot: analog channels
// 1 to 3, and slot 4 for a fourth analog channel or the digital word), and,
// in a real-time file, N status words. Files carry no signature or length,
// so the reader checks the header against the file's size and the records'
// limits before anything of the open trace changes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "trace/core/traceheader.h"
#include "trace/core/tracerecords.h"

namespace trace {

inline constexpr int32_t kDefaultHistCapacity = 512;
// The largest historical capacity a file may ask for (samples per channel):
// far above any drive's trace memory, small enough to allocate.
inline constexpr int32_t kMaxHistCapacity = 1 << 22;

// Number of values in one sample record (0 to 4).
int SampleValues(const stWaveSetting& setting);
// Whether channel array k (0..3) is stored in the sample records.
bool SlotPresent(const stWaveSetting& setting, int k);
// Size of the file a header describes.
uint64_t TraceFileBytes(const stTraceInfo& info, bool withStatusWords);

enum class SaveOutcome { Saved, NothingToSave, Cancelled, Failed };

// Writes the mode's trace to path through a temporary file. Real-time
// saves in trigger-save mode ask text 14880 first and write one span from
// the first sample the view shows. Nothing to save shows text 14140; a
// failure leaves any existing file untouched. savedSampleCount receives
// the acquired count (real-time).
SaveOutcome SaveTraceFile(int mode, const std::string& path, int32_t* savedSampleCount = nullptr);
// The number of samples a real-time save writes before the acquired count
// limits it.
uint32_t RealTimeSaveCount(uint32_t acquired);

enum class LoadOutcome { Loaded, Damaged, NoArea, Unreadable };

// What is wrong with a damaged file besides fields outside their ranges:
// its shape, which no field names.
struct TraceDamage {
  enum Kind { None, ShortHeader, ChannelCounts, OpenText, TooManySamples, SizeMismatch };
  Kind kind = None;
  int64_t found = 0;     // what the file holds: its size, a count
  int64_t expected = 0;  // what it should hold, or the second count
};

// Reads a trace file into the mode's records and areas. The header is
// checked in a copy (channel counts, texts terminated, the ranges of its
// fields, sample count within the receiving area, file size as the header
// describes it) and the open trace changes only when all holds; otherwise
// the result says why and the open trace stays as it was. Fields that are
// held to their ranges are held in the trace loaded. fields receives those
// outside their ranges (traceheader.h), to be told. realChannelBytes: bytes
// of each real-time channel array ("Real_Max_Trace_ByteSize").
// damage receives what else makes the file damaged.
LoadOutcome LoadTraceFile(int mode, const std::string& path, int32_t realChannelBytes,
                          std::vector<HeaderField>* fields = nullptr, TraceDamage* damage = nullptr);
// The same for a file image already in memory.
LoadOutcome LoadTraceImage(int mode, const std::string& bytes, int32_t realChannelBytes,
                           std::vector<HeaderField>* fields = nullptr, TraceDamage* damage = nullptr);
// Checks a file image as LoadTraceFile does, without touching any record.
LoadOutcome CheckTraceImage(int mode, const std::string& bytes, int32_t realChannelBytes, stTraceInfo* header,
                            std::vector<HeaderField>* fields = nullptr, TraceDamage* damage = nullptr);

// A file that could not be written, told by the text and the whole path
// (a missing or write-protected folder shows in it).
void TellNotWritten(uint32_t textId, const std::string& path);

// Tells the user what a load found: why a file was refused (its fields
// outside their ranges, by name, or its damage, named), or which of its
// fields were held to their ranges. traceKept: a window of the mode is
// open and keeps its trace, which a refusal then says.
void TellLoadOutcome(const std::string& path, LoadOutcome outcome, const std::vector<HeaderField>& fields,
                     const TraceDamage& damage = {}, bool traceKept = true);
// Checks a trace file before anything opens for it: true, told, when the
// load would refuse it.
bool RefuseTraceFile(int mode, const std::string& path, int32_t realChannelBytes, bool traceKept);

// What the printed legend shows of a slot's trigger level besides the
// level: the signal's decimals and its unit text.
struct TriggerSignal {
  int decimals = 0;
  std::string unit;
};
// A level in whole units as the settings sheet rounds its percent: half
// away from zero (-37.5 is -38).
int16_t WholeLevel(double level);
// Finds the signal of an analog slot; false when it has none.
using TriggerSignalLookup = std::function<bool(int slot, TriggerSignal* signal)>;

// Hands the trigger conditions of all 8 slots of the mode's header to the
// wave-print record: the level (percent for the historical trace, the
// displayed level for the real-time trace), the level's value text and its
// unit. With a lookup (a trace taken now) the header's displayed level and
// unit become those of the level the trace was taken with, and none for a
// trace without an analog trigger. Without one (a trace from a file) the
// decimals come from the header's formats and the level and unit from the
// header.
void SetPrintTriggerInfo(int mode, const TriggerSignalLookup& lookup = {});
// The whole print information after a load: time stamp, file name,
// span and sampling texts, trigger conditions.
void SetPrintInformation(int mode, const std::string& path);
// A trace begun afresh, or none: the printed page names no file ("(not
// saved)", in both windows) and no time it was recorded, until it has them.
void PrintAsUnsaved(int mode);
// The span, sampling, trigger-condition and channel-function blocks and the
// trigger lines of the print record, from the mode's settings.
void SetPrintGraphInfo(int mode, const TriggerSignalLookup& triggerSignals = {});

}  // namespace trace
