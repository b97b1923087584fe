/*
 * Shows the program's message boxes and file dialogs through wx. A message request's type flags
 * choose an icon, a wx button set (relabelled where wx has no matching buttons) and a default
 * button. wx's answer is mapped back to the exit the requested set would have had, and then to the
 * caller's answer. File requests build an open or save dialog owned by the window in front. A
 * saved name without an extension gets the request's default extension.
 */
#include "shell/wxmessageservice.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "filedialog.h"

namespace {

// Only the icon bits are read; any other icon value, or none, adds no icon style.
long IconStyle(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return wxICON_ERROR;
    case MB_ICONQUESTION: return wxICON_QUESTION;
    case MB_ICONWARNING: return wxICON_WARNING;
    case MB_ICONINFORMATION: return wxICON_INFORMATION;
    default: return 0;
  }
}

wxString Caption(const MessageRequest& request) {
  return wxString::FromUTF8(request.caption.empty() ? AppTitle() : request.caption);
}

// A wx message dialog shaped like the requested button set, and how each
// of wx's answers was reached.
struct ButtonSet {
  long style;
  shell::BoxExit onOk, onYes, onNo;
};

// wx has no Retry or Abort buttons, so those sets borrow OK/Cancel and Yes/No/Cancel, and the
// on-fields say which exit each wx answer stands for. For example, with abort-retry-ignore, wx's
// Yes is Retry and No is Ignore, while its Cancel button, labelled Abort, reaches kAbort in
// ExitOf.
ButtonSet ButtonsFor(UINT type) {
  using shell::BoxExit;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {wxOK | wxCANCEL, BoxExit::kOk, BoxExit::kYes, BoxExit::kNo};
    case MB_YESNO: return {wxYES_NO, BoxExit::kOk, BoxExit::kYes, BoxExit::kNo};
    case MB_YESNOCANCEL: return {wxYES_NO | wxCANCEL, BoxExit::kOk, BoxExit::kYes, BoxExit::kNo};
    case MB_RETRYCANCEL: return {wxOK | wxCANCEL, BoxExit::kRetry, BoxExit::kYes, BoxExit::kNo};
    case MB_ABORTRETRYIGNORE: return {wxYES_NO | wxCANCEL, BoxExit::kOk, BoxExit::kRetry, BoxExit::kIgnore};
    default: return {wxOK, BoxExit::kOk, BoxExit::kYes, BoxExit::kNo};
  }
}

void RelabelButtons(UINT type, wxMessageDialog& dlg) {
  // The labels must be set after the dialog is built and before ShowModal, which is the order
  // ShowMessage keeps.
  if ((type & MB_TYPEMASK) == MB_RETRYCANCEL) dlg.SetOKCancelLabels(_("&Retry"), _("Cancel"));
  if ((type & MB_TYPEMASK) == MB_ABORTRETRYIGNORE) dlg.SetYesNoCancelLabels(_("&Retry"), _("&Ignore"), _("&Abort"));
}

// wx tells Cancel and Escape apart only where there is a Cancel button;
// for the other sets wxID_CANCEL means the box was left with Escape.
shell::BoxExit ExitOf(UINT type, int wxAnswer, const ButtonSet& set) {
  switch (wxAnswer) {
    case wxID_OK: return set.onOk;
    case wxID_YES: return set.onYes;
    case wxID_NO: return set.onNo;
    default: break;
  }
  // Reached for every wx answer other than OK, Yes and No.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return shell::BoxExit::kCancel;
    case MB_ABORTRETRYIGNORE: return shell::BoxExit::kAbort;
    default: return shell::BoxExit::kEscape;
  }
}

// A given owner is replaced by its top-level window; with no owner, the box belongs to whatever
// window is in front.
wxWindow* OwnerOf(wxWindow* requested) {
  return requested ? wxGetTopLevelParent(requested) : shell::FrontWindow();
}

}  // namespace

namespace shell {

// The list is walked from its end, so the newest shown modal dialog wins. Failing that, the
// top-level window holding the focus is used, and last the application's top window. Windows being
// deleted are skipped, and the result is null when there is no application.
wxWindow* FrontWindow() {
  for (auto node = wxTopLevelWindows.GetLast(); node; node = node->GetPrevious()) {
    auto* dialog = dynamic_cast<wxDialog*>(node->GetData());
    if (dialog && dialog->IsModal() && dialog->IsShown() && !dialog->IsBeingDeleted()) return dialog;
  }
  if (wxWindow* focus = GetFocusWnd()) {
    wxWindow* top = wxGetTopLevelParent(focus);
    if (top && top->IsShown() && !top->IsBeingDeleted()) return top;
  }
  return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

}  // namespace shell

wxWindow* GetFocusWnd() { return wxWindow::FindFocus(); }

int CWxMessageService::ShowMessage(const MessageRequest& request) {
  ButtonSet set = ButtonsFor(request.type);
  long style = set.style | IconStyle(request.type) | wxCENTRE;
  // When the requested default is not the first button in the set's order, the default moves to No
  // for a Yes/No set, and to Cancel otherwise.
  if (shell::DefaultButton(request.type) != shell::ButtonOrder(request.type).front())
    style |= (set.style & wxYES_NO) ? wxNO_DEFAULT : wxCANCEL_DEFAULT;
  wxMessageDialog dlg(OwnerOf(request.owner), wxString::FromUTF8(request.text), Caption(request), style);
  RelabelButtons(request.type, dlg);
  int answer = dlg.ShowModal();
  return shell::AnswerOf(request.type, ExitOf(request.type, answer, set));
}

std::unique_ptr<wxFileDialog> CWxMessageService::MakeFileDialog(const FileRequest& request) {
  long style = request.save ? wxFD_SAVE : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (request.save && request.overwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
  // An open dialog has no name field to carry a pattern such as "*.fnc".
  std::string name = request.fileName.find('*') == std::string::npos ? request.fileName : std::string();
  // The dialog's own wildcard is replaced by the request's filter right after it is built.
  auto dlg = std::make_unique<wxFileDialog>(OwnerOf(request.owner), wxFileSelectorPromptStr,
                                            wxString::FromUTF8(request.folder), wxString::FromUTF8(name),
                                            wxFileSelectorDefaultWildcardStr, style);
  platform::ui::SetFileFilter(*dlg, request.filter, request.filterIndex);
  return dlg;
}

std::string CWxMessageService::ChooseFile(const FileRequest& request) {
  std::unique_ptr<wxFileDialog> dlg = MakeFileDialog(request);
  // Cancel, or closing the dialog, gives an empty path.
  if (dlg->ShowModal() != wxID_OK) return {};
  wxString path = dlg->GetPath();
  // Only a save whose file name (the text after the last '/') has no dot gets the default
  // extension. For example, "run1" with "fnc" becomes "run1.fnc", while "run1.old" stays as it is.
  if (request.save && !request.defaultExt.empty() && path.AfterLast('/').Find('.') == wxNOT_FOUND)
    path += "." + wxString::FromUTF8(request.defaultExt);
  return path.utf8_string();
}

void CWxMessageService::Beep() { wxBell(); }
