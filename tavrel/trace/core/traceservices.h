// What the window-free trace code needs of the application around it:
// the installation's "Kemrin.INI" and tables, the user's
// "LoaderSetting.INI", language texts and the one message service. The
// program installs the shell's implementation (trace/shelltraceservices.h);
// tests install their own.
#pragma once

#include <cstdint>
#include <string>

namespace trace {

// Answers of Ask, in the numbers the message service uses.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// Buttons of Ask.
enum class Buttons { Ok, OkCancel, YesNoCancel };

class TraceServices {
 public:
  virtual ~TraceServices() = default;

  // "Kemrin.INI" beside the program: a missing or empty value gives the
  // default (strings: empty).
  virtual int AppIniInt(const char* section, const char* key, int def) = 0;
  virtual std::string AppIniString(const char* section, const char* key) = 0;
  // Another file of the program folder, for example "\IniFile\BasicInfoTable.ini".
  virtual std::string IniString(const char* section, const char* key, const char* fileName) = 0;

  // "LoaderSetting.INI" in the settings folder.
  virtual int SettingInt(const char* section, const char* key, int def) = 0;
  virtual std::string SettingString(const char* section, const char* key) = 0;
  virtual void WriteSettingInt(const char* section, const char* key, int value) = 0;
  virtual void WriteSettingString(const char* section, const char* key, const std::string& text) = 0;

  // A language text as UTF-8, empty when missing.
  virtual std::string Text(uint32_t id) = 0;
  // Information boxes: a language text, or a ready text.
  virtual void InfoId(uint32_t id) = 0;
  virtual void Info(const std::string& text) = 0;
  // A question with the given buttons; the answer as kAnswer...
  virtual int Ask(const std::string& text, uint32_t textId, Buttons buttons) = 0;
  // The wait cursor around blocking drive reads.
  virtual void BeginWait() {}
  virtual void EndWait() {}
};

// The installed services; without an installed one, a set that reads
// nothing, answers Cancel and shows nothing.
TraceServices& Services();
// Installs services (null: back to the empty set); the caller keeps
// ownership. Returns the one installed before.
TraceServices* InstallServices(TraceServices* services);
// Whether services other than the empty set are installed.
bool ServicesInstalled();

// A language text, formatted by the caller, in a message box that records
// the text's id.
void Tell(uint32_t textId, const std::string& text);

// Shows the wait cursor while it lives.
class WaitScope {
 public:
  WaitScope() { Services().BeginWait(); }
  ~WaitScope() { Services().EndWait(); }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
};

}  // namespace trace
