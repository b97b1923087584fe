// The windowed message service: wx message boxes and file dialogs, each
// owned by the window in front, so that a box shown over a running dialog
// stays over that dialog.
#pragma once

#include "shell/core/messageservice.h"

#include <memory>

class wxFileDialog;
class wxWindow;

class CWxMessageService : public CMessageService {
 public:
  int ShowMessage(const MessageRequest& request) override;
  std::string ChooseFile(const FileRequest& request) override;
  void Beep() override;

  // The file dialog a request shows, not yet shown.
  static std::unique_ptr<wxFileDialog> MakeFileDialog(const FileRequest& request);
};

namespace shell {
// The window a message belongs to: the innermost running modal dialog,
// else the window that holds the keyboard focus, else the main window.
wxWindow* FrontWindow();
}  // namespace shell

// The window with the keyboard focus, or null.
wxWindow* GetFocusWnd();
