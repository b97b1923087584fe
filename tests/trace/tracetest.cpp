/*
 * Implements the trace test services and helpers on top of real files. TestServices reads each
 * value straight from its INI file on every call, writes settings back to LoaderSetting.INI, and
 * collects shown and asked messages for the test to inspect. Its constructor installs it as the
 * trace services and its destructor puts back whatever was installed before, so fixtures must end
 * in reverse order of their start. RecordTrace fills a mode's trace header and sample area
 * directly, with no drive involved.
 */
#include "tracetest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "profile.h"
#include "resmodule.h"
#include "textfile.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "tracvel.h"

namespace tracetest {
namespace {

// Size of the buffer each value is read into, also passed as its limit.
constexpr uint32_t kValueChars = 201;

std::string ReadValue(const char* section, const char* key, const std::string& file) {
  // The empty default and the empty buffer make a missing key read as "".
  char out[kValueChars] = "";
  platform::GetPrivateProfileString(section, key, "", out, kValueChars, file.c_str());
  return out;
}

}  // namespace

TestServices::TestServices(std::string appIni, std::string settingsFolder)
    : appIni_(std::move(appIni)), settingIni_(settingsFolder + "LoaderSetting.INI") {
  // The services held before are kept so the destructor can restore them exactly.
  previous_ = trace::InstallServices(this);
}

TestServices::~TestServices() { trace::InstallServices(previous_); }

int TestServices::AppIniInt(const char* section, const char* key, int def) {
  const std::string v = ReadValue(section, key, appIni_);
  // Only an empty value falls back to def; text that is not a number still goes through atoi, so
  // "abc" gives 0.
  return v.empty() ? def : std::atoi(v.c_str());
}
std::string TestServices::AppIniString(const char* section, const char* key) { return ReadValue(section, key, appIni_); }
std::string TestServices::IniString(const char* section, const char* key, const char* fileName) {
  // Backslashes become slashes and one leading slash is dropped, so "\Sub\a.ini" is read from
  // iniFolder + "Sub/a.ini".
  std::string name = fileName;
  for (char& c : name)
    if (c == '\\') c = '/';
  if (!name.empty() && name[0] == '/') name.erase(0, 1);
  return ReadValue(section, key, iniFolder + name);
}
int TestServices::SettingInt(const char* section, const char* key, int def) {
  const std::string v = ReadValue(section, key, settingIni_);
  return v.empty() ? def : std::atoi(v.c_str());
}
std::string TestServices::SettingString(const char* section, const char* key) {
  return ReadValue(section, key, settingIni_);
}
void TestServices::WriteSettingInt(const char* section, const char* key, int value) {
  platform::WritePrivateProfileString(section, key, std::to_string(value).c_str(), settingIni_.c_str());
}
void TestServices::WriteSettingString(const char* section, const char* key, const std::string& text) {
  platform::WritePrivateProfileString(section, key, text.c_str(), settingIni_.c_str());
}
std::string TestServices::Text(uint32_t id) {
  const auto& texts = TraceTexts();
  const auto it = texts.find(id);
  return it == texts.end() ? std::string() : it->second;
}
int TestServices::Ask(const std::string& text, uint32_t textId, trace::Buttons) {
  shown.push_back(textId);
  askedTexts.push_back(text);
  if (answers.empty()) return trace::kAnswerOk;
  // Answers are used in queue order, one per question.
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

const std::map<uint32_t, std::string>& TraceTexts() {
  // The trace windows also show texts the shell owns (the window titles), so
  // the whole module's string files are read.
  static const std::map<uint32_t, std::string> texts = [] {
    std::map<uint32_t, std::string> map;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::SourceFolder() + "lang/res001/strings")) {
      const auto file = platform::ReadWholeFile(entry.path().string());
      for (auto& [id, text] : platform::ParseStringTable(file.value_or(""))) map[id] = std::move(text);
    }
    return map;
  }();
  return texts;
}

TraceFixture::TraceFixture(const std::string& kemrin)
    : services(program.file("Kemrin.INI"), registry.settingsFolder()) {
  // The file is written after the services exist; they only read it when a test asks for a value.
  testsupport::WriteFile(program.file("Kemrin.INI"), kemrin);
  services.iniFolder = program.path();
}

std::string SampleKemrin() {
  return platform::ReadWholeFile(testsupport::SourceFolder() + "data/program/Kemrin.INI").value_or("");
}

void RecordTrace(int mode, int analog, int digital, uint32_t n) {
  using namespace trace;
  ClearTraceInfo(mode);
  stTraceInfo& info = *GetTraceInfo(mode);
  info.nValid = 1;
  info.nTraceKind = IsRealTime(mode) ? 1 : 0;
  info.nTrgFound = 1;
  // Examples: n = 20 gives 7, n = 5 gives 4, and n = 0 gives 0.
  info.nTrgPos = n > 7 ? 7 : n > 0 ? n - 1 : 0;  // among the samples, as a drive places it
  info.nSampleMs = 10;
  info.nSampleCount = n;
  info.nCapacity = 512;
  std::strcpy(info.szMachineType, "ZVR18.5LM-4C");
  info.fGain[0] = 0.5f;
  info.dHistMax[1] = 1500.0;
  stWaveSetting& w = info.stWave;
  w.nAnalogCh = static_cast<int16_t>(analog);
  w.nDigitalCh = static_cast<int16_t>(digital);
  for (int i = 0; i < analog + digital; ++i) {
    w.nChKind[i] = i < analog ? kSlotAnalog : kSlotDigital;
    std::snprintf(w.szChName[i], sizeof w.szChName[i], "Ch%d", i + 1);
    std::snprintf(w.szStationText[i], sizeof w.szStationText[i], "No. 1[SIM] Sim");
  }
  w.nSamplingIdx = 3;
  w.nSpanIdx = 2;
  // Recorded from the drives' trace buffers: the sampling index gives the
  // samples' period (a polled trace's would be the header's).
  w.nRealMethod = 1;
  stTraceArea& area = *GetModeTraceArea(mode);
  // A failed allocation ends RecordTrace here, leaving the header filled but no samples.
  ASSERT_TRUE(IsRealTime(mode) ? GetTraceDataArea(kTraceAreaId, &area, kChannelBytes)
                               : GetHstTraceDataArea(kTraceAreaId, &area, 512 * 4));
  // A real-time area holds 4096 / 4 = 1024 samples; a historical one holds 512.
  area.capacity = IsRealTime(mode) ? kChannelBytes / 4 : 512;
  area.count = static_cast<int32_t>(n);
  // With n = 0, last is -1.
  area.last = static_cast<int32_t>(n) - 1;
  std::strcpy(area.tag, IsRealTime(mode) ? "R1" : "S1");
  for (uint32_t i = 0; i < n; ++i) {
    // At i = 5, the three analog channels hold 1005, -2005 and 3005.
    for (int k = 0; k < 3; ++k) area.data[k][i] = (k == 1 ? -1 : 1) * ((k + 1) * 1000 + static_cast<int32_t>(i));
    int32_t word = 0;
    // Bit j is set when i / (j + 1) is odd; at i = 3, bits 0 to 2 are set, so the word is 7.
    for (int j = 0; j < 8; ++j)
      if ((i / (j + 1)) % 2) word |= 1 << j;
    // Without digital channels the fourth channel is analog-like data, 4000 + i.
    area.data[3][i] = digital > 0 ? word : 4000 + static_cast<int32_t>(i);
  }
  if (digital > 0) TrgDigitalMemSeparation(&area, 4, GetDigitalArea1(mode), GetDigitalArea2(mode));
  // Flags the trace as unsaved, so closing its window asks the save question.
  TraceUnsaved(mode) = 1;
}

}  // namespace tracetest
