/*
 * Builds the CSV export of a mode's trace as one string and writes it to a file. CsvWriter
 * collects every line in one buffer. WriteHeader adds the trace information, settings, channel
 * list, kinds and column titles. WriteRows then adds one row per sample. Text converts each line
 * feed to CR LF only once, after everything has been appended. Header lines use language texts as
 * formats, and the built-in fallbacks are used when a text lacks the required conversions.
 */
#include "trace/core/tracecsv.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "textfile.h"
#include "textformat.h"
#include "trace/core/tracefile.h"
#include "trace/core/traceids.h"
#include "trace/core/tracenumbers.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestore.h"

namespace trace {
namespace {

// Caps the decimals taken from a channel's format so that "%.*f" never asks for more than 15
// digits.
constexpr int kMaxDecimals = 15;
constexpr double kFloatHalfStep = 0x1p-24;  // half a float's last place, relative

// A header text used as a format: its id, the conversions it must have and
// the format used when the language text does not have them.
struct HeaderText {
  uint32_t id;
  const char* spec;
  const char* fallback;
};

// spec names each conversion the format must have, one letter per argument ('d' for an int, 's'
// for a string), in the same order as the fallback's conversions.
constexpr HeaderText kTitle{14351, "s", "%s\n"};
constexpr HeaderText kValid{14352, "d", "Status,%d\n"};
constexpr HeaderText kTrgFound{14353, "d", "Trigger found,%d\n"};
constexpr HeaderText kTrgPos{14354, "d", "Trigger position,%d\n"};
constexpr HeaderText kTrgCh{14355, "d", "Trigger channel,%d\n"};
constexpr HeaderText kTimeUnit{14357, "d", "Time unit,%d\n"};
constexpr HeaderText kSampleMs{14358, "d", "Sampling [ms],%d\n"};
constexpr HeaderText kSpanMs{14359, "d", "Span [ms],%d\n"};
constexpr HeaderText kSubDivMs{14360, "d", "Grid [ms],%d\n"};
constexpr HeaderText kAnalogCh{14362, "d", "Analog channels,%d\n"};
constexpr HeaderText kDigitalCh{14363, "d", "Digital channels,%d\n"};
constexpr HeaderText kChKind{14364, "dddddddd", "Channel kind,%d,%d,%d,%d,%d,%d,%d,%d\n"};
constexpr HeaderText kSignalSel{14365, "dddddddd", "Signal,%d,%d,%d,%d,%d,%d,%d,%d\n"};
constexpr HeaderText kFileNo{14367, "dddddddd", "File number,%d,%d,%d,%d,%d,%d,%d,%d\n"};
constexpr HeaderText kTrgOn{14368, "dddddddd", "Trigger on,%d,%d,%d,%d,%d,%d,%d,%d\n"};
constexpr HeaderText kChFunc{14369, "dddd", "Channel function,%d,%d,%d,%d\n"};
constexpr HeaderText kFilter{14370, "dddd", "Filter,%d,%d,%d,%d\n"};
constexpr HeaderText kTrgLevel{14371, "dddd", "Trigger level,%d,%d,%d,%d\n"};
constexpr HeaderText kTrgCond{14372, "dddddddd", "Trigger condition,%d,%d,%d,%d,%d,%d,%d,%d\n"};
constexpr HeaderText kSamplingIdx{14373, "d", "Sampling index,%d\n"};
constexpr HeaderText kPreTrigger{14374, "d", "Pre-trigger,%d\n"};
constexpr HeaderText kRecMode{14881, "d", "Record mode,%d\n"};
constexpr HeaderText kSpanIdx{14375, "d", "Span index,%d\n"};
constexpr HeaderText kZoom{14376, "dddddddd", "Zoom,%d,%d,%d,%d,%d,%d,%d,%d\n"};
constexpr HeaderText kYPos{14377, "dddddddd", "Position,%d,%d,%d,%d,%d,%d,%d,%d\n"};
constexpr HeaderText kSampleCount{14379, "d", "Samples,%d\n"};
// The station fallback has no line feed, so the station entries follow one another on a single
// line.
constexpr HeaderText kStation{14381, "ds", "CH%d,%s"};
constexpr uint32_t kTextSettingsHead = 14356;
constexpr uint32_t kTextChannelHead = 14361;
constexpr uint32_t kTextDataHead = 14378;
constexpr uint32_t kTextStations = 14386;
constexpr uint32_t kTextKindHead = 14380;
constexpr uint32_t kTextAnalogKind = 14382;
constexpr uint32_t kTextDigitalKind = 14383;
constexpr uint32_t kTextTitlesHead = 14384;

// Accumulates the export in out_; every method appends, and nothing is converted or written until
// Text is called.
class CsvWriter {
 public:
  void Line(HeaderText t, ...) {  // by value: va_start on a reference is undefined
    va_list args;
    va_start(args, t);
    // The language text of t.id is checked against t.spec, and t.fallback formats the arguments
    // when the check fails, so a wrong translation cannot misread the varargs.
    out_ += platform::CheckedFormatV(Services().Text(t.id), t.fallback, t.spec, args);
    va_end(args);
  }
  // A text written as it stands (a "%%" in it is one percent sign, as a
  // format without arguments would print it; one with conversions is left out).
  void Plain(uint32_t id) { out_ += platform::CheckedFormat(Services().Text(id), "%s", "", ""); }
  void Raw(const std::string& text) { out_ += text; }
  template <class T>
  void Eight(const HeaderText& t, const T* v) {
    Line(t, int(v[0]), int(v[1]), int(v[2]), int(v[3]), int(v[4]), int(v[5]), int(v[6]), int(v[7]));
  }
  template <class T>
  void EightFlags(const HeaderText& t, const T* v) {
    Line(t, v[0] != 0, v[1] != 0, v[2] != 0, v[3] != 0, v[4] != 0, v[5] != 0, v[6] != 0, v[7] != 0);
  }
  template <class T>
  void FourFlags(const HeaderText& t, const T* v) {
    Line(t, v[0] != 0, v[1] != 0, v[2] != 0, v[3] != 0);
  }
  // Text mode: every line feed is stored as CR LF.
  std::string Text() const { return platform::TextModeCrlf(out_); }

 private:
  std::string out_;
};

// strnlen stops at size, so a name that fills its array without a terminator is still read only
// within it.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

void WriteHeader(CsvWriter& w, const stTraceInfo& info) {
  const stWaveSetting& s = info.stWave;
  // a and d are clamped so the loops below stay inside the name arrays. The count lines below
  // still print the stored counts unchanged.
  const int a = std::clamp<int>(s.nAnalogCh, 0, kAnalogCount);
  const int d = std::clamp<int>(s.nDigitalCh, 0, kSlotCount - a);
  // A trace kind of 1 selects the real-time title; any other value selects the historical one.
  const std::string title = Services().Text(info.nTraceKind == 1 ? kTextRealTitle : kTextHistTitle);
  w.Line(kTitle, title.c_str());
  w.Line(kValid, info.nReserved4 != 0);
  w.Line(kTrgFound, info.nTrgFound != 0);
  w.Line(kTrgPos, static_cast<int>(info.nTrgPos));
  w.Line(kTrgCh, static_cast<int>(info.nTrgAnCh));
  w.Raw("\n");
  w.Plain(kTextSettingsHead);
  w.Line(kTimeUnit, int(info.nTimeUnit));
  w.Line(kSampleMs, int(info.nSampleMs));
  w.Line(kSpanMs, int(info.nSpanMs));
  w.Line(kSubDivMs, int(info.nSubDivMs));
  w.Raw("\n");
  w.Plain(kTextChannelHead);
  w.Line(kAnalogCh, int(s.nAnalogCh));
  w.Line(kDigitalCh, int(s.nDigitalCh));
  w.Eight(kChKind, s.nChKind);
  w.Eight(kSignalSel, s.bySignalSel);
  w.Eight(kFileNo, s.byFileNo);
  w.EightFlags(kTrgOn, s.nTrgOn);
  w.FourFlags(kChFunc, s.nChFunc);
  w.FourFlags(kFilter, s.nFilter);
  w.FourFlags(kTrgLevel, s.nTrgLevel);
  w.EightFlags(kTrgCond, s.nTrgCond);
  w.Line(kSamplingIdx, int(s.nSamplingIdx));
  w.Line(kPreTrigger, int(s.nPreTrigger));
  w.Line(kRecMode, int(s.nRecMode));
  w.Line(kSpanIdx, int(s.nSpanIdx));
  w.Eight(kZoom, s.nZoom);
  w.Eight(kYPos, s.nYPos);
  w.Raw("\n");
  w.Plain(kTextDataHead);
  w.Line(kSampleCount, static_cast<int>(info.nSampleCount));
  w.Plain(kTextStations);
  // Stations are numbered from 1. Digital channels continue the numbering after the analog ones,
  // so with a = 3 the first digital channel is CH4.
  for (int i = 0; i < a; ++i)
    w.Line(kStation, i + 1, Field(s.szStationText[i], kStationTextChars).c_str());
  for (int j = 0; j < d; ++j) {
    w.Line(kStation, a + j + 1, Field(s.szStationText[a + j], kStationTextChars).c_str());
    w.Raw(",");
  }
  w.Raw("\n");
  w.Plain(kTextKindHead);
  for (int i = 0; i < a; ++i) w.Plain(kTextAnalogKind);
  for (int j = 0; j < d; ++j) w.Plain(kTextDigitalKind);
  w.Raw("\n");
  w.Plain(kTextTitlesHead);
  std::string titles;
  // Each title is preceded by a comma, which leaves the first column, the time column, without a
  // title.
  for (int i = 0; i < a + d; ++i) titles += "," + Field(s.szChName[i], kChannelNameChars);
  w.Raw(titles + "\n");
}

// Formats one analog value with its leading comma. The decimal count comes from the low 15 bits of
// the channel's format. With decimals, the value is gain times raw plus the offset, printed to
// that many places.
std::string AnalogValue(const stTraceInfo& info, int i, int32_t raw) {
  const int decimals = std::min(info.nFormat[i] & 0x7FFF, kMaxDecimals);
  const double value = raw * static_cast<double>(info.fGain[i]);
  if (decimals > 0) return platform::Format(",%.*f", decimals, value + info.fOffset[i]);
  // The gain is kept as a float, which holds a factor such as 1700/3000 up
  // to half a unit of its last place: a value that comes out that little
  // short of a whole number is that number, as the window shows it.
  const double nudged = value + std::copysign(std::fabs(value) * kFloatHalfStep, value);
  return platform::Format(",%ld", static_cast<long>(InIntRange(nudged)));
}

// Writes one row per sample in the header's count: the time, one value per analog channel and one
// 0 or 1 per digital lane. A channel without an array, or a sample beyond the area's capacity, is
// written as raw 0 (analog) or 0 (digital).
void WriteRows(CsvWriter& w, int mode, const stTraceInfo& info) {
  const stWaveSetting& s = info.stWave;
  const int a = std::clamp<int>(s.nAnalogCh, 0, kAnalogCount);
  const int d = std::clamp<int>(s.nDigitalCh, 0, kSlotCount - a);
  const stTraceArea& area = *GetModeTraceArea(mode);
  const stDigitalArea& lanes = *GetDigitalArea1(mode);
  std::string row;
  for (uint32_t k = 0; k < info.nSampleCount; ++k) {
    // The product is taken in 64 bits before the cast. For example, a sampling of 2 ms at k = 1000
    // gives 2000.
    const int32_t time = static_cast<int32_t>(static_cast<int64_t>(info.nSampleMs) * k);
    row = platform::Format("%ld", static_cast<long>(time));
    for (int i = 0; i < a; ++i) {
      const bool held = area.data[i] != nullptr && static_cast<int64_t>(k) < area.capacity;
      row += AnalogValue(info, i, held ? area.data[i][k] : 0);
    }
    for (int j = 0; j < d; ++j) {
      const bool held = lanes.lane[j] != nullptr && static_cast<int64_t>(k) < lanes.capacity;
      row += held && lanes.lane[j][k] != 0 ? ",1" : ",0";
    }
    w.Raw(row + "\n");
  }
}

}  // namespace

// The header must come before the rows because both append to the same writer. Text then converts
// the line ends of both together.
std::string TraceCsvText(int mode) {
  CsvWriter w;
  const stTraceInfo& info = *GetTraceInfo(mode);
  WriteHeader(w, info);
  WriteRows(w, mode, info);
  return w.Text();
}

// The text is built in full before the file is written. A failure is reported with the path, and
// the function then returns 0.
int WriteTraceCsv(int mode, const std::string& path) {
  if (!platform::WriteFileAtomic(path, TraceCsvText(mode))) {
    TellNotWritten(kTextCsvNotCreated, path);
    return 0;
  }
  return 1;
}

}  // namespace trace
