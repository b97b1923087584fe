/*
 * Chooses which message service answers. An installed service is used first (SetMessageService
 * swaps it in and returns the old one), then a default one, else a writer to stderr. ButtonOrder,
 * DefaultButton and AnswerOf turn the button and default bits of a box type into the answer the
 * box returns. The scripted service plays back queued answers and files and records every request.
 */
#include "shell/core/messageservice.h"

#include <algorithm>
#include <cstdio>

#include "resmodule.h"
#include "shell/core/shellids.h"

namespace {

// Without windows a message can only be written down; the answer is the
// one a user pressing Enter would give.
class CStderrMessageService : public CMessageService {
 public:
  int ShowMessage(const MessageRequest& request) override {
    std::fprintf(stderr, "%s: %s\n", AppTitle().c_str(), request.text.c_str());
    return shell::DefaultButton(request.type);
  }
  std::string ChooseFile(const FileRequest&) override { return {}; }
};

std::unique_ptr<CMessageService>& Installed() {
  static std::unique_ptr<CMessageService> service;
  return service;
}

std::unique_ptr<CMessageService>& Default() {
  static std::unique_ptr<CMessageService> service;
  return service;
}

int DefaultIndex(UINT type) {
  switch (type & MB_DEFMASK) {
    case MB_DEFBUTTON2: return 1;
    case MB_DEFBUTTON3: return 2;
    default: return 0;
  }
}

}  // namespace

namespace shell {

std::vector<int> ButtonOrder(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    // Any other type, MB_OK included, has the single OK button, so the list is never empty.
    default: return {IDOK};
  }
}

int DefaultButton(UINT type) {
  std::vector<int> order = ButtonOrder(type);
  // The index is capped at the last button, and the list is never empty, so size() - 1 cannot
  // wrap. MB_YESNO | MB_DEFBUTTON3 asks for index 2 but gets 1 (IDNO), and MB_YESNOCANCEL |
  // MB_DEFBUTTON2 gives IDNO too.
  size_t index = std::min<size_t>(DefaultIndex(type), order.size() - 1);
  return order[index];
}

int AnswerOf(UINT type, BoxExit exit) {
  switch (exit) {
    case BoxExit::kOk: return IDOK;
    case BoxExit::kCancel: return IDCANCEL;
    case BoxExit::kYes: return IDYES;
    case BoxExit::kNo: return IDNO;
    case BoxExit::kRetry: return IDRETRY;
    case BoxExit::kAbort: return IDABORT;
    case BoxExit::kIgnore: return IDIGNORE;
    case BoxExit::kEscape: break;
  }
  // Escape answers Cancel where the box has one. A plain OK box answers OK, Yes/No answers No, and
  // Abort/Retry/Ignore answers Abort.
  switch (type & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
  }
}

}  // namespace shell

std::string AppTitle() {
  std::string title = platform::LanguageText(shell::kTxtAppTitle);
  return title.empty() ? "Tavrel" : title;
}

CMessageService& GetMessageService() {
  static CStderrMessageService written;
  // The installed service wins over the default; the stderr writer, a function-local static,
  // answers only when neither is set.
  if (Installed()) return *Installed();
  return Default() ? *Default() : written;
}

std::unique_ptr<CMessageService> SetMessageService(std::unique_ptr<CMessageService> service) {
  // The previous service is handed back so a caller can reinstall it, as CScopedScriptedMessages
  // does on destruction.
  std::unique_ptr<CMessageService> previous = std::move(Installed());
  Installed() = std::move(service);
  return previous;
}

void SetDefaultMessageService(std::unique_ptr<CMessageService> service) { Default() = std::move(service); }

int CScriptedMessageService::ShowMessage(const MessageRequest& request) {
  int answer = DefaultButton(request.type);
  if (!answers_.empty()) {
    // A queued kEscape stands for closing the box and is resolved per box type through AnswerOf;
    // with the queue empty, the default button answers.
    answer = answers_.front() == kEscape ? shell::AnswerOf(request.type, shell::BoxExit::kEscape) : answers_.front();
    answers_.pop_front();
  }
  shown_.push_back({request, answer});
  return answer;
}

std::string CScriptedMessageService::ChooseFile(const FileRequest& request) {
  fileRequests_.push_back(request);
  // Every request is recorded; once the queued files run out, each request gets an empty path.
  if (files_.empty()) return {};
  std::string path = files_.front();
  files_.pop_front();
  return path;
}

std::vector<uint32_t> CScriptedMessageService::TextIds() const {
  std::vector<uint32_t> ids;
  for (const Shown& s : shown_) ids.push_back(s.request.textId);
  return ids;
}

bool CScriptedMessageService::Saw(uint32_t textId) const {
  return std::any_of(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.request.textId == textId; });
}

void CScriptedMessageService::Clear() {
  answers_.clear();
  files_.clear();
  shown_.clear();
  fileRequests_.clear();
  beeps_ = 0;
}

CScopedScriptedMessages::CScopedScriptedMessages() {
  auto service = std::make_unique<CScriptedMessageService>();
  // The raw pointer is taken before ownership moves into the installed slot. It stays valid until
  // the destructor reinstalls the previous service and the scripted one is destroyed.
  service_ = service.get();
  previous_ = SetMessageService(std::move(service));
}

CScopedScriptedMessages::~CScopedScriptedMessages() { SetMessageService(std::move(previous_)); }
