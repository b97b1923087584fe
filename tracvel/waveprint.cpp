// The wave-print records: the header texts of a printed trace graph, one
// record per mode, filled piece by piece by the trace views.
#include <cstring>
#include <string>

#include "countryinfo.h"
#include "textformat.h"
#include "traceaccess.h"
#include "tracvel.h"

using tracvel::Trace;

namespace {

// This is a limit that includes the terminator: Text keeps at most chars - 1 characters, so a
// condition text is cut to 511.
constexpr size_t kTextChars = 512;
constexpr size_t kFormatChars = 128;
constexpr int kLineCount = 8;
// It is passed with the argument kinds "sdss", which match the string, int, string and string that
// the trigger line supplies.
constexpr const char* kTriggerLineFallback = "%s %d %s %s";

const char* const kPeriodNames[] = {"1ms", "2ms", "5ms", "10ms", "20ms", "50ms", "100ms"};

// A period from 0 to 6 picks its name, so period 3 gives "10ms". Any other period falls back to
// "50ms" in real-time mode and to "5ms" in other modes.
std::string PeriodName(int mode, int period) {
  if (period >= 0 && period < static_cast<int>(std::size(kPeriodNames))) return kPeriodNames[period];
  return mode == tracvel::kModeRealTime ? "50ms" : "5ms";
}

std::string Text(CCountryInfo& language, uint32_t id, size_t chars) {
  std::string text = language.LoadText(id);
  if (text.size() > chars - 1) text.resize(chars - 1);
  return text;
}

// Copies text into a field, cut to the field so that a long text cannot
// run into the next one.
template <size_t N>
void CopyField(char (&field)[N], const char* text) {
  // A null text leaves the field as it was.
  if (text == nullptr) return;
  // Reading stops at N - 1 characters, so the terminator written below always fits, even when the
  // text is long.
  const size_t n = strnlen(text, N - 1);
  std::memcpy(field, text, n);
  field[n] = '\0';
}

template <size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  CopyField(field, text.c_str());
}

}  // namespace

extern "C" {

// The whole record is copied under the wave mutex, so a setter cannot change it halfway through
// the copy. The mode is returned even when out is null.
short getWaveInfForPrint(short mode, stWaveInfForPrint* out) {
  if (out != nullptr) {
    std::lock_guard<std::mutex> lock(Trace().WaveMutex());
    *out = Trace().Wave(mode);
  }
  return mode;
}

void setWaveInfForPrintFileName(short mode, const char* text) {
  std::lock_guard<std::mutex> lock(Trace().WaveMutex());
  CopyField(Trace().Wave(mode).fileName, text);
}

void setWaveInfForPrintTimeStamp(short mode, const char* text) {
  std::lock_guard<std::mutex> lock(Trace().WaveMutex());
  CopyField(Trace().Wave(mode).timeStamp, text);
}

void setWaveInfForPrintMcnType(short mode, const char* text) {
  std::lock_guard<std::mutex> lock(Trace().WaveMutex());
  CopyField(Trace().Wave(mode).machineType, text);
}

// A null title or record leaves the stored one unchanged. Each record is copied whole, as its
// array of four ints.
void setWaveInfForPrintGraph(short mode, const char* title1, const char* title2, const int record1[4],
                             const int record2[4]) {
  std::lock_guard<std::mutex> lock(Trace().WaveMutex());
  stWaveInfForPrint& wave = Trace().Wave(mode);
  CopyField(wave.graphTitle1, title1);
  CopyField(wave.graphTitle2, title2);
  if (record1 != nullptr) std::memcpy(wave.graphRecord1, record1, sizeof wave.graphRecord1);
  if (record2 != nullptr) std::memcpy(wave.graphRecord2, record2, sizeof wave.graphRecord2);
}

void setWaveInfForPrintTrgInf(short mode, short line, short kind, int conditionOn, short source, short sampling,
                              short period, int flag, short level, const char* levelText, const char* unitText) {
  // A line outside the record's eight would be written past its end.
  const bool lineValid = line >= 0 && line < kLineCount;
  // The texts are built before the mutex is taken, so the language lookups run outside the lock.
  std::string triggerLine;
  std::string samplingLine;
  bool setTrigger = false;
  bool setSampling = false;
  if (lineValid) {
    CCountryInfo language;
    if (kind == 1) {
      // Only sources 1 and 2 give a trigger line here; for example, source 2 picks kTextCondition1
      // + 1.
      if (conditionOn != 0 && (source == 1 || source == 2)) {
        const std::string format = Text(language, tracvel::kTextTriggerLineFormat, kFormatChars);
        const std::string condition = Text(language, tracvel::kTextCondition1 + (source - 1), kTextChars);
        triggerLine = platform::CheckedFormat(format, kTriggerLineFallback, "sdss", condition.c_str(),
                                              static_cast<int>(level), levelText ? levelText : "",
                                              unitText ? unitText : "");
        setTrigger = true;
      }
      if (sampling == 1) {
        // For example, period 2 gives the sampling text followed by "-5ms".
        samplingLine = Text(language, tracvel::kTextSampling, kTextChars) + "-" + PeriodName(mode, period);
        setSampling = true;
      } else if (sampling == 2 || sampling == 3) {
        const uint32_t id = sampling == 2 ? tracvel::kTextChannelFunction2 : tracvel::kTextChannelFunction3;
        samplingLine = Text(language, id, kTextChars);
        setSampling = true;
      }
    } else if (kind == 2) {
      // Here sources 1 to 4 map onto the condition texts, and no sampling line is written.
      if (conditionOn != 0 && source >= 1 && source <= 4) {
        triggerLine = Text(language, tracvel::kTextCondition1 + (source - 1), kTextChars);
        setTrigger = true;
      }
    } else {
      // Any other kind clears the trigger line but leaves the sampling line as it was.
      setTrigger = true;  // the line becomes empty
    }
  }
  std::lock_guard<std::mutex> lock(Trace().WaveMutex());
  stWaveInfForPrint& wave = Trace().Wave(mode);
  // With an invalid line, neither flag is set, so only the flag below is written.
  if (setTrigger) CopyField(wave.triggerLines[line], triggerLine);
  if (setSampling) CopyField(wave.samplingLines[line], samplingLine);
  // Any nonzero flag is stored as 1.
  wave.flag = flag != 0 ? 1 : 0;
}

}  // extern "C"
