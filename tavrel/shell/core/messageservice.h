// The one way the program asks the user anything: every message box,
// question and file dialog goes through the installed message service.
// The program installs the windowed one (shell/wxmessageservice.h) as the
// default; tests install a scripted one over it that answers from a queue
// and records what was shown, so no test waits on a modal box. Nothing
// here needs a window, so window-free code may ask and tell as well.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "wintypes.h"

class wxWindow;

// Buttons and icons of a message, and the button a message returns, in the
// numbers the windows use.
inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_OKCANCEL = 0x01;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x02;
inline constexpr UINT MB_YESNOCANCEL = 0x03;
inline constexpr UINT MB_YESNO = 0x04;
inline constexpr UINT MB_RETRYCANCEL = 0x05;
inline constexpr UINT MB_TYPEMASK = 0x0F;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFMASK = 0xF00;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// One message box.
struct MessageRequest {
  std::string text;     // UTF-8, as shown
  std::string caption;  // empty: the application title
  UINT type = MB_OK;
  uint32_t textId = 0;  // the language text it came from, 0 for a ready text
  int statusCode = 0;   // the status code an error box shows, else 0
  UINT helpId = 0;
  // The window the box belongs to; null: the window in front (a running
  // dialog before the main window), which the windowed service finds.
  wxWindow* owner = nullptr;
};

// One file dialog.
struct FileRequest {
  bool save = false;
  std::string filter;  // "name|pattern|name|pattern"
  int filterIndex = 0;  // the entry the dialog starts on
  std::string folder;
  std::string fileName;
  std::string defaultExt;  // without a dot
  bool overwritePrompt = false;
  wxWindow* owner = nullptr;  // null: the window in front
};

namespace shell {

// How the user left a message box: a button, or Escape and the window's
// close box.
enum class BoxExit { kOk, kCancel, kYes, kNo, kRetry, kAbort, kIgnore, kEscape };

// The answer a message of that type gives for the way it was left. Escape
// never confirms: it is Cancel where the box has one, No on a Yes/No
// question, and OK only where OK is the sole button.
int AnswerOf(UINT type, BoxExit exit);
// The buttons of a type in the order the user sees them, and the default.
std::vector<int> ButtonOrder(UINT type);
int DefaultButton(UINT type);

}  // namespace shell

class CMessageService {
 public:
  virtual ~CMessageService() = default;
  // Shows a message and returns the button pressed (IDOK, IDYES, ...).
  virtual int ShowMessage(const MessageRequest& request) = 0;
  // Runs a file dialog; the chosen full path, or "" when cancelled.
  virtual std::string ChooseFile(const FileRequest& request) = 0;
  virtual void Beep() {}
};

// The application title (UTF-8): the language module's, else "Tavrel". It
// is the caption of every message and the start of the main window title.
std::string AppTitle();

// The installed service: the one set last, else the default, else one
// that writes each message to the standard error stream and answers with
// the default button.
CMessageService& GetMessageService();
// Installs a service over the default and returns the one it replaces
// (null when none was installed).
std::unique_ptr<CMessageService> SetMessageService(std::unique_ptr<CMessageService> service);
// The service used while none is installed; the application sets the
// windowed one at start-up.
void SetDefaultMessageService(std::unique_ptr<CMessageService> service);

// A service that shows nothing: it answers each message from a queue of
// buttons (the message's default button when the queue is empty), each
// file dialog from a queue of paths ("" = cancelled; cancelled when empty),
// and keeps everything it was asked.
class CScriptedMessageService : public CMessageService {
 public:
  struct Shown {
    MessageRequest request;
    int answer;
  };

  void QueueAnswer(int button) { answers_.push_back(button); }
  // The next message is left with Escape: it gets what the windowed
  // service answers then (shell::AnswerOf).
  void QueueEscape() { answers_.push_back(kEscape); }
  void QueueFile(const std::string& path) { files_.push_back(path); }

  int ShowMessage(const MessageRequest& request) override;
  std::string ChooseFile(const FileRequest& request) override;
  void Beep() override { ++beeps_; }

  const std::vector<Shown>& Messages() const { return shown_; }
  const std::vector<FileRequest>& FileRequests() const { return fileRequests_; }
  std::vector<uint32_t> TextIds() const;
  bool Saw(uint32_t textId) const;
  int Beeps() const { return beeps_; }
  void Clear();

  // The button a message gets when nothing was queued.
  static int DefaultButton(UINT type) { return shell::DefaultButton(type); }

 private:
  static constexpr int kEscape = -1;

  std::deque<int> answers_;
  std::deque<std::string> files_;
  std::vector<Shown> shown_;
  std::vector<FileRequest> fileRequests_;
  int beeps_ = 0;
};

// Installs a scripted service for the object's lifetime (tests).
class CScopedScriptedMessages {
 public:
  CScopedScriptedMessages();
  ~CScopedScriptedMessages();
  CScopedScriptedMessages(const CScopedScriptedMessages&) = delete;
  CScopedScriptedMessages& operator=(const CScopedScriptedMessages&) = delete;
  CScriptedMessageService& operator*() { return *service_; }
  CScriptedMessageService* operator->() { return service_; }

 private:
  CScriptedMessageService* service_;
  std::unique_ptr<CMessageService> previous_;
};
