/*
 * Forwards each trace service call to the shell's own functions for app and loader settings, INI
 * tables, language texts, message boxes and the busy cursor. One static instance of the class
 * serves the whole program, and EnsureShellTraceServices installs it when no services are
 * installed yet. Defaults given to the ini and setting reads pass through unchanged.
 */
#include "trace/shelltraceservices.h"

#include <wx/utils.h>

#include "shell/core/appsettings.h"
#include "shell/core/messages.h"

namespace trace {

int CShellTraceServices::AppIniInt(const char* section, const char* key, int def) {
  return ReadAppIniInt(section, key, def);
}
std::string CShellTraceServices::AppIniString(const char* section, const char* key) {
  return ReadAppIniString(section, key);
}
std::string CShellTraceServices::IniString(const char* section, const char* key, const char* fileName) {
  return ReadIniString(section, key, fileName);
}
int CShellTraceServices::SettingInt(const char* section, const char* key, int def) {
  return ReadSettingInt(section, key, def);
}
std::string CShellTraceServices::SettingString(const char* section, const char* key) {
  return ReadSettingString(section, key);
}
void CShellTraceServices::WriteSettingInt(const char* section, const char* key, int value) {
  ::WriteSettingInt(section, key, value);
}
void CShellTraceServices::WriteSettingString(const char* section, const char* key, const std::string& text) {
  ::WriteSettingString(section, key, text.c_str());
}
std::string CShellTraceServices::Text(uint32_t id) { return LangText(id); }
void CShellTraceServices::InfoId(uint32_t id) { InfoBoxId(id); }
void CShellTraceServices::Info(const std::string& text) { InfoBox(text); }

// Ok gives a plain box, OkCancel an information box and any other value a yes/no/cancel question;
// a nonzero textId goes to MsgBoxIdText together with the text, while zero shows the text alone.
int CShellTraceServices::Ask(const std::string& text, uint32_t textId, Buttons buttons) {
  const UINT type = buttons == Buttons::Ok         ? MB_OK
                    : buttons == Buttons::OkCancel ? MB_OKCANCEL | MB_ICONINFORMATION
                                                   : MB_YESNOCANCEL | MB_ICONQUESTION;
  return textId != 0 ? MsgBoxIdText(textId, text, type) : MsgBox(text, type);
}

// Busy cursor calls nest, so each BeginWait needs a matching EndWait.
void CShellTraceServices::BeginWait() { wxBeginBusyCursor(); }
void CShellTraceServices::EndWait() { wxEndBusyCursor(); }

// The static instance lives until the program ends, so the installed pointer stays valid; services
// that are already installed are left in place.
void EnsureShellTraceServices() {
  static CShellTraceServices services;
  if (!ServicesInstalled()) InstallServices(&services);
}

}  // namespace trace
