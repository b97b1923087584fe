// The one way the program asks the user anything: every message box,
// question and file dialog goes through the installed message service.
// The program installs the windowed one; tests install a scripted one that
// answers from a queue and records what was shown, so no test waits on a
// modal box.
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
  wxWindow* owner = nullptr;
};

// One file dialog.
struct FileRequest {
  bool save = false;
  std::string filter;  // "name|pattern|name|pattern"
  std::string folder;
  std::string fileName;
  std::string defaultExt;  // without a dot
  bool overwritePrompt = false;
  wxWindow* owner = nullptr;
};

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

// The installed service; the windowed one unless another was installed.
CMessageService& GetMessageService();
// Installs a service and returns the one it replaces (null for the
// built-in windowed service).
std::unique_ptr<CMessageService> SetMessageService(std::unique_ptr<CMessageService> service);

// The windowed service: wx message and file dialogs.
class CWxMessageService : public CMessageService {
 public:
  int ShowMessage(const MessageRequest& request) override;
  std::string ChooseFile(const FileRequest& request) override;
  void Beep() override;
};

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
  static int DefaultButton(UINT type);

 private:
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
