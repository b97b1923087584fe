// The trace logic's services as the shell offers them: "Kemrin.INI" and the
// program folder's tables, "LoaderSetting.INI", the language module and the
// one message service.
#pragma once

#include "trace/core/traceservices.h"

namespace trace {

class CShellTraceServices : public TraceServices {
 public:
  int AppIniInt(const char* section, const char* key, int def) override;
  std::string AppIniString(const char* section, const char* key) override;
  std::string IniString(const char* section, const char* key, const char* fileName) override;
  int SettingInt(const char* section, const char* key, int def) override;
  std::string SettingString(const char* section, const char* key) override;
  void WriteSettingInt(const char* section, const char* key, int value) override;
  void WriteSettingString(const char* section, const char* key, const std::string& text) override;
  std::string Text(uint32_t id) override;
  void InfoId(uint32_t id) override;
  void Info(const std::string& text) override;
  int Ask(const std::string& text, uint32_t textId, Buttons buttons) override;
  void BeginWait() override;
  void EndWait() override;
};

// Installs the shell's services unless others (a test's) are installed.
void EnsureShellTraceServices();

}  // namespace trace
