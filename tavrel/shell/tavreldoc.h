// The base of every document of the application. Its windows take their
// title from GetFrameTitle, and its views reach the main window's services
// through Services().
#pragma once

#include <wx/docview.h>

#include <optional>
#include <string>

#include "controls/printjob.h"

namespace shell {
class ShellServices;
}

class CTavrelDoc : public wxDocument {
 public:
  // The title of the document's windows, without a window number: the
  // document's title unless the kind keeps a title of its own.
  virtual wxString GetFrameTitle() const { return GetUserReadableName(); }

  // The file a save-as dialog offers: the document's own file unless its
  // kind saves under another name.
  virtual wxString SaveAsProposal() const { return GetFilename(); }

  // The file the print dialog's "Print to File" printer offers: the
  // document's own name beside its file, or its title in the user's folder
  // while it has no file.
  virtual controls::PrintFile PrintFileOffered() const;

  // The folder the document's file dialogs and its printed file start in:
  // its file's, else the user's, never the folder the program was started
  // from, where a name typed without a folder would land unseen.
  std::string FileFolder() const;
  // The folder File > Open starts in while one of the document's windows
  // is in front; empty: the program's own choice.
  virtual std::string OpenFolder() const { return {}; }

  // What the main window offers this document's windows; null for a
  // document made without the application's main window (some tests).
  shell::ShellServices* Services() const;

  // The program's end asks every document its question before any window
  // closes: false when the user kept this one (Cancel, or a refusal). A
  // document that agreed then closes without asking again, until the end
  // is called off (ForgetQuitAnswer).
  bool AskBeforeQuit();
  // True, once the user has been told why, when the document's windows
  // cannot print now (a trace that records): every print command, the
  // print preview and the preview's Print ask it first.
  virtual bool RefusesPrintNow() { return false; }
  // True, once the user has been told why, when the document's window must
  // stay in front now (a value typed and refused): another window's tab
  // does not come to the front over it. A window that lets go has ended
  // what was half done in it first.
  virtual bool RefusesLeavingFront() { return false; }
  // Why the document cannot close now whatever its question would be
  // answered (a trace that runs, a value typed that its table refuses, a
  // trial run), in a sentence the program's end names beside the other
  // windows that keep it, in one message; empty when the user is being
  // told already, nullopt when the document can close. The end asks every
  // document this before it asks any question, so that nothing is
  // written, saved or closed for an end that cannot be.
  virtual std::optional<std::string> WhatKeepsItOpen() { return std::nullopt; }
  void ForgetQuitAnswer() { m_quitAgreed = false; }
  bool Close() override;

 private:
  bool m_quitAgreed = false;

  wxDECLARE_ABSTRACT_CLASS(CTavrelDoc);
};
