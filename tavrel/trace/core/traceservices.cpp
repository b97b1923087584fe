/*
 * Keeps one process-wide pointer to the installed services and hands out either that object or a
 * static fallback. The fallback returns the given default or an empty text for every read, does
 * nothing on writes and boxes, and answers Cancel to every question. InstallServices swaps the
 * pointer and returns the previous one so a caller can restore it. Nothing here owns or deletes
 * the installed object.
 */
#include "trace/core/traceservices.h"

namespace trace {
namespace {

class NoServices : public TraceServices {
 public:
  int AppIniInt(const char*, const char*, int def) override { return def; }
  std::string AppIniString(const char*, const char*) override { return {}; }
  std::string IniString(const char*, const char*, const char*) override { return {}; }
  int SettingInt(const char*, const char*, int def) override { return def; }
  std::string SettingString(const char*, const char*) override { return {}; }
  void WriteSettingInt(const char*, const char*, int) override {}
  void WriteSettingString(const char*, const char*, const std::string&) override {}
  std::string Text(uint32_t) override { return {}; }
  void InfoId(uint32_t) override {}
  void Info(const std::string&) override {}
  int Ask(const std::string&, uint32_t, Buttons) override { return kAnswerCancel; }
};

NoServices& Empty() {
  static NoServices none;
  return none;
}

TraceServices*& Installed() {
  static TraceServices* installed = nullptr;
  return installed;
}

}  // namespace

TraceServices& Services() {
  TraceServices* installed = Installed();
  return installed ? *installed : Empty();
}

bool ServicesInstalled() { return Installed() != nullptr; }

TraceServices* InstallServices(TraceServices* services) {
  TraceServices* before = Installed();
  Installed() = services;
  return before;
}

// Goes through Ask with a single Ok button so the box carries the text id as well; the answer is
// dropped.
void Tell(uint32_t textId, const std::string& text) { Services().Ask(text, textId, Buttons::Ok); }

}  // namespace trace
