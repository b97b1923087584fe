#include "tracetest.h"

#include <filesystem>

#include "profile.h"
#include "resmodule.h"
#include "textfile.h"

namespace tracetest {
namespace {

constexpr uint32_t kValueChars = 201;

std::string ReadValue(const char* section, const char* key, const std::string& file) {
  char out[kValueChars] = "";
  platform::GetPrivateProfileString(section, key, "", out, kValueChars, file.c_str());
  return out;
}

}  // namespace

TestServices::TestServices(std::string appIni, std::string settingsFolder)
    : appIni_(std::move(appIni)), settingIni_(settingsFolder + "LoaderSetting.INI") {
  previous_ = trace::InstallServices(this);
}

TestServices::~TestServices() { trace::InstallServices(previous_); }

int TestServices::AppIniInt(const char* section, const char* key, int def) {
  const std::string v = ReadValue(section, key, appIni_);
  return v.empty() ? def : std::atoi(v.c_str());
}
std::string TestServices::AppIniString(const char* section, const char* key) { return ReadValue(section, key, appIni_); }
std::string TestServices::IniString(const char* section, const char* key, const char* fileName) {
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
int TestServices::Ask(const std::string&, uint32_t textId, trace::Buttons) {
  shown.push_back(textId);
  if (answers.empty()) return trace::kAnswerOk;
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
  testsupport::WriteFile(program.file("Kemrin.INI"), kemrin);
  services.iniFolder = program.path();
}

std::string SampleKemrin() {
  return platform::ReadWholeFile(testsupport::SourceFolder() + "data/program/Kemrin.INI").value_or("");
}

}  // namespace tracetest
