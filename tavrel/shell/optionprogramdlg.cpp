/*
 * Runs an outside program typed into, chosen from or browsed into a combo box. The constructor
 * loads the template and finds the combo box, and ShowModal shows nothing unless both succeeded.
 * Each showing refills the list from the stored entries, and those entries stay in m_entries.
 * Browse adds a file to the list after checking that it resolves. OK calls StartChosen, which
 * resolves the line against the program folder, starts the program and records the line in
 * m_entries; the dialog closes only when StartChosen returns true.
 */
#include "shell/optionprogramdlg.h"

#include <wx/combobox.h>

#include "dialogs.h"
#include "process.h"
#include "shell/core/appsettings.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"

namespace {
constexpr const char* kDefaultExt = "exe";
}

wxBEGIN_EVENT_TABLE(COptionProgramDlg, wxDialog)
  EVT_BUTTON(shell::kCtlOptionBrowse, COptionProgramDlg::OnBrowse)
  EVT_BUTTON(wxID_OK, COptionProgramDlg::OnOK)
wxEND_EVENT_TABLE()

COptionProgramDlg::COptionProgramDlg(wxWindow* parent) {
  // m_list is assigned inside the condition, so it stays null when the template did not load;
  // m_loaded is true only when both the template and the combo box were found.
  m_loaded = platform::ui::LoadDialog(this, parent, shell::kIddOptionProgram) &&
             (m_list = platform::ui::FindControl<wxComboBox>(this, shell::kCtlOptionList)) != nullptr;
}

int COptionProgramDlg::ShowModal() {
  // Initialise dereferences m_list, so it must not run on a dialog that failed to load.
  if (!m_loaded) return wxID_CANCEL;
  Initialise();
  return wxDialog::ShowModal();
}

void COptionProgramDlg::Initialise() {
  m_list->Clear();
  m_list->SetMaxLength(shell::kOptionLineChars);
  // The entries are read again on every showing; StartChosen later hands this same vector to
  // RememberOptionProgram.
  m_entries = shell::ReadOptionPrograms();
  for (const shell::OptionProgram& entry : m_entries) {
    const std::string line = shell::OptionLine(entry);
    // Entries whose line comes out empty are skipped, so a list index need not match the index in
    // m_entries.
    if (!line.empty()) m_list->Append(wxString::FromUTF8(line));
  }
  // Preselecting fills the text field, so OK with no typing starts the first listed line.
  if (m_list->GetCount() > 0) m_list->SetSelection(0);
}

bool COptionProgramDlg::IsListed(const wxString& line) const {
  // The comparison ignores case: "C:\A.EXE" and "c:\a.exe" count as one line.
  for (unsigned n = 0; n < m_list->GetCount(); ++n)
    if (m_list->GetString(n).IsSameAs(line, false)) return true;
  return false;
}

void COptionProgramDlg::Browse() {
  FileRequest request;
  request.filter = LangText(shell::kTxtOptionFilter);
  request.folder = GetExeFolder();
  request.defaultExt = kDefaultExt;
  request.owner = this;
  const std::string chosen = GetMessageService().ChooseFile(request);
  if (chosen.empty()) return;
  const wxString path = wxString::FromUTF8(chosen);
  // An already listed path adds nothing and leaves the current selection as it was.
  if (IsListed(path)) return;
  // A file that does not resolve in the program folder is refused with the same message
  // StartChosen gives.
  if (shell::ResolveOptionProgram(chosen, GetExeFolder()).empty()) {
    MsgBoxId(shell::kTxtOptionNotStarted, MB_OK | MB_ICONWARNING);
    return;
  }
  // Append returns the new item's index; selecting it puts the path into the text field that
  // StartChosen reads.
  m_list->SetSelection(static_cast<int>(m_list->Append(path)));
}

bool COptionProgramDlg::StartChosen() {
  const std::string line = m_list->GetValue().utf8_string();
  // A blank line, or one of only spaces and tabs, starts nothing and returns true, so OK simply
  // closes.
  if (line.find_first_not_of(" \t") == std::string::npos) return true;
  const std::string folder = GetExeFolder();
  // The predicate tells ChooseOptionProgram which candidate paths resolve in the program folder.
  const shell::OptionProgram chosen = shell::ChooseOptionProgram(
      line, [&folder](const std::string& path) { return !shell::ResolveOptionProgram(path, folder).empty(); });
  const std::string file = shell::ResolveOptionProgram(chosen.path, folder);
  // A negative result from StartProgram counts as failure, like an unresolved path; both leave the
  // dialog open by returning false.
  if (file.empty() || platform::StartProgram(file, shell::SplitArguments(chosen.args), folder) < 0) {
    MsgBoxId(shell::kTxtOptionNotStarted, MB_OK | MB_ICONWARNING);
    return false;
  }
  // The program runs; a list that did not take it would lose it at the next
  // opening without a word, so the user is told. The dialog closes all the
  // same: its OK would only start the program once more.
  if (!shell::RememberOptionProgram(m_entries, line, chosen))
    MsgBoxId(shell::kTxtOptionNotRemembered, MB_OK | MB_ICONWARNING);
  return true;
}

void COptionProgramDlg::OnBrowse(wxCommandEvent&) { Browse(); }

void COptionProgramDlg::OnOK(wxCommandEvent&) {
  // On false the dialog stays open, so the user can correct the line.
  if (StartChosen()) EndModal(wxID_OK);
}
