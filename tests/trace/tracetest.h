// Shared pieces of the trace tests: services that read a real "Kemrin.INI"
// and "LoaderSetting.INI" on disk, take their texts from the language
// module's trace strings and record every message, with scripted answers.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "testsupport.h"
#include "trace/core/traceservices.h"

namespace tracetest {

class TestServices : public trace::TraceServices {
 public:
  // appIni: the "Kemrin.INI" to read; settings go to settingsFolder.
  TestServices(std::string appIni, std::string settingsFolder);
  ~TestServices() override;

  int AppIniInt(const char* section, const char* key, int def) override;
  std::string AppIniString(const char* section, const char* key) override;
  std::string IniString(const char* section, const char* key, const char* fileName) override;
  int SettingInt(const char* section, const char* key, int def) override;
  std::string SettingString(const char* section, const char* key) override;
  void WriteSettingInt(const char* section, const char* key, int value) override;
  void WriteSettingString(const char* section, const char* key, const std::string& text) override;
  std::string Text(uint32_t id) override;
  void InfoId(uint32_t id) override { shown.push_back(id); }
  void Info(const std::string& text) override { shownTexts.push_back(text); }
  int Ask(const std::string& text, uint32_t textId, trace::Buttons buttons) override;

  std::vector<uint32_t> shown;          // InfoId and Ask text ids, in order
  std::vector<std::string> shownTexts;  // ready texts
  std::vector<std::string> askedTexts;  // the texts of Ask
  std::deque<int> answers;              // answers of Ask; OK when empty
  std::string iniFolder;                // folder of files named by IniString

 private:
  std::string appIni_;
  std::string settingIni_;
  trace::TraceServices* previous_;
};

// The language module's strings (every file of lang/res001/strings).
const std::map<uint32_t, std::string>& TraceTexts();

// A fresh registry with a settings folder, a "Kemrin.INI" of the given text
// and the test services installed.
struct TraceFixture {
  explicit TraceFixture(const std::string& kemrin);
  testsupport::TestRegistry registry;
  testsupport::TempDir program;
  TestServices services;
};

// The sample installation's "Kemrin.INI" text.
std::string SampleKemrin();

// Bytes of each real-time channel array of the trace RecordTrace puts.
inline constexpr int32_t kChannelBytes = 4096;  // 1,024 real-time samples

// Puts a trace of n samples into the mode's records and areas, as a
// finished recording of the drives' trace buffers leaves it (unsaved):
// sample i of channel k is
// (k + 1) * 1000 + i (negative for channel 2); the digital word toggles
// bit j every j + 1 samples.
void RecordTrace(int mode, int analog, int digital, uint32_t n);

}  // namespace tracetest
