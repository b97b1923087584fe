/*
 * Lets the program ask the user through one replaceable service that takes requests written with
 * the windows' MB_ and ID numbers. The windowed service maps those flags onto a wx message dialog
 * and maps wx's answer back. The scripted service answers from queues, falling back to each
 * message's default button, and records every request. The installed service sits in one
 * function-local slot, and GetMessageService prefers it over the built-in windowed one.
 * CScopedScriptedMessages swaps a scripted service in and puts the previous one back on
 * destruction, so scopes must end in reverse order.
 */
#include "messageservice.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>

#include "shellids.h"
#include "wxresources.h"

namespace {

// A function-local static, so the slot exists on first use no matter which file calls first.
std::unique_ptr<CMessageService>& Installed() {
  static std::unique_ptr<CMessageService> service;
  return service;
}

// Unknown icon bits give no icon style.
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

// A wx message dialog shaped like the requested button set; the second
// value of each pair is the platform button that wx's answer stands for.
struct ButtonSet {
  long style;
  int onOk, onCancel, onYes, onNo;
};

// wx has no Retry, Abort or Ignore answers, so those sets reuse wx buttons and relabel them.
// Retry-cancel is OK/Cancel with OK meaning IDRETRY. Abort-retry-ignore is Yes/No/Cancel, meaning
// Retry/Ignore/Abort. A zero marks an answer the set cannot produce. The default OK-only set also
// returns IDOK when the dialog is dismissed.
ButtonSet ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {wxOK | wxCANCEL, IDOK, IDCANCEL, 0, 0};
    case MB_YESNO: return {wxYES_NO, 0, IDCANCEL, IDYES, IDNO};
    case MB_YESNOCANCEL: return {wxYES_NO | wxCANCEL, 0, IDCANCEL, IDYES, IDNO};
    case MB_RETRYCANCEL: return {wxOK | wxCANCEL, IDRETRY, IDCANCEL, 0, 0};
    case MB_ABORTRETRYIGNORE: return {wxYES_NO | wxCANCEL, 0, IDABORT, IDRETRY, IDIGNORE};
    default: return {wxOK, IDOK, IDOK, 0, 0};
  }
}

void RelabelButtons(UINT type, wxMessageDialog& dlg) {
  if ((type & MB_TYPEMASK) == MB_RETRYCANCEL) dlg.SetOKCancelLabels(_("&Retry"), _("Cancel"));
  // The labels follow the yes, no, cancel order, matching the IDRETRY, IDIGNORE, IDABORT mapping
  // above.
  if ((type & MB_TYPEMASK) == MB_ABORTRETRYIGNORE) dlg.SetYesNoCancelLabels(_("&Retry"), _("&Ignore"), _("&Abort"));
}

int DefaultIndex(UINT type) {
  switch (type & MB_DEFMASK) {
    case MB_DEFBUTTON2: return 1;
    case MB_DEFBUTTON3: return 2;
    default: return 0;
  }
}

// The buttons of a set in the order the user sees them.
std::vector<int> ButtonOrder(UINT type) {
  // Used only for the scripted default button, indexed by DefaultIndex.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

wxWindow* OwnerOf(const MessageRequest& request) {
  // The dialog is owned by the owner's top-level window, not by a child control.
  if (request.owner) return wxGetTopLevelParent(request.owner);
  return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

}  // namespace

std::string AppTitle() {
  std::string title = platform::ui::LoadText(shell::kTxtAppTitle).utf8_string();
  // An empty or missing language text falls back to "Tavrel".
  return title.empty() ? "Tavrel" : title;
}

CMessageService& GetMessageService() {
  static CWxMessageService windowed;
  return Installed() ? *Installed() : windowed;
}

std::unique_ptr<CMessageService> SetMessageService(std::unique_ptr<CMessageService> service) {
  // Returns null when the built-in windowed service was in use.
  std::unique_ptr<CMessageService> previous = std::move(Installed());
  Installed() = std::move(service);
  return previous;
}

int CWxMessageService::ShowMessage(const MessageRequest& request) {
  ButtonSet set = ButtonsFor(request.type);
  long style = set.style | IconStyle(request.type) | wxCENTRE;
  // Only a second default button is passed to wx: No for sets with Yes/No, Cancel otherwise.
  // MB_YESNOCANCEL|MB_DEFBUTTON2 gives wxNO_DEFAULT, and MB_DEFBUTTON3 leaves wx's own default.
  if (DefaultIndex(request.type) == 1) style |= (set.style & wxYES_NO) ? wxNO_DEFAULT : wxCANCEL_DEFAULT;
  wxMessageDialog dlg(OwnerOf(request), wxString::FromUTF8(request.text), Caption(request), style);
  RelabelButtons(request.type, dlg);
  // Cancel, Escape and closing the dialog all fall to the set's cancel value.
  switch (dlg.ShowModal()) {
    case wxID_OK: return set.onOk;
    case wxID_YES: return set.onYes;
    case wxID_NO: return set.onNo;
    default: return set.onCancel;
  }
}

std::string CWxMessageService::ChooseFile(const FileRequest& request) {
  long style = request.save ? wxFD_SAVE : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (request.save && request.overwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
  // An open dialog has no name field to carry a pattern such as "*.fnc".
  std::string name = request.fileName.find('*') == std::string::npos ? request.fileName : std::string();
  // Unlike message boxes, the owner is used as given, not raised to its top-level window.
  wxWindow* owner = request.owner ? request.owner : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  wxFileDialog dlg(owner, wxFileSelectorPromptStr, wxString::FromUTF8(request.folder), wxString::FromUTF8(name),
                   wxString::FromUTF8(request.filter), style);
  if (dlg.ShowModal() != wxID_OK) return {};
  wxString path = dlg.GetPath();
  // Only a path with no dot after its last '/' gets the default extension: "/data/run" with "fnc"
  // becomes "/data/run.fnc", while "/data/run.txt" stays.
  if (request.save && !request.defaultExt.empty() && path.AfterLast('/').Find('.') == wxNOT_FOUND)
    path += "." + wxString::FromUTF8(request.defaultExt);
  return path.utf8_string();
}

void CWxMessageService::Beep() { wxBell(); }

int CScriptedMessageService::DefaultButton(UINT type) {
  std::vector<int> order = ButtonOrder(type);
  // The index is clamped to the set: MB_OK|MB_DEFBUTTON3 picks min(2, 0) = 0, IDOK;
  // MB_YESNOCANCEL|MB_DEFBUTTON2 picks IDNO.
  size_t index = std::min<size_t>(DefaultIndex(type), order.size() - 1);
  return order[index];
}

int CScriptedMessageService::ShowMessage(const MessageRequest& request) {
  int answer = DefaultButton(request.type);
  // Queued answers are used oldest first, one per message, without checking that the button
  // belongs to the set.
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  shown_.push_back({request, answer});
  return answer;
}

std::string CScriptedMessageService::ChooseFile(const FileRequest& request) {
  // The request is recorded even when it ends up cancelled.
  fileRequests_.push_back(request);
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

// Also drops answers and files still queued, so a test must queue again after clearing.
void CScriptedMessageService::Clear() {
  answers_.clear();
  files_.clear();
  shown_.clear();
  fileRequests_.clear();
  beeps_ = 0;
}

CScopedScriptedMessages::CScopedScriptedMessages() {
  auto service = std::make_unique<CScriptedMessageService>();
  // The raw pointer is taken before ownership moves into the slot; it stays valid while this
  // service is installed.
  service_ = service.get();
  previous_ = SetMessageService(std::move(service));
}

// Puts back whatever was installed before, or, when that was null, returns to the windowed
// service.
CScopedScriptedMessages::~CScopedScriptedMessages() { SetMessageService(std::move(previous_)); }
