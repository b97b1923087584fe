/*
 * CInitModeDlg loads the initialization-mode template once. Each ShowModal refills the list with
 * the entries ReadInitModes returns for the set type and the two conceal flags. OK stores the
 * selected index, and GetSelection turns that index into a value and a function kind through
 * InitModeSelection.
 */
#include "shell/initmodedlg.h"

#include <wx/button.h>
#include <wx/choice.h>

#include "dialogs.h"
#include "shell/core/appstate.h"
#include "shell/core/shellids.h"

wxBEGIN_EVENT_TABLE(CInitModeDlg, wxDialog)
  EVT_BUTTON(wxID_OK, CInitModeDlg::OnOK)
wxEND_EVENT_TABLE()

CInitModeDlg::CInitModeDlg(wxWindow* ownerView, int setType) : m_setType(setType) {
  m_loaded = platform::ui::LoadDialog(this, ownerView, shell::kIddInitMode);
  if (m_loaded) m_list = platform::ui::FindControl<wxChoice>(this, shell::kCtlInitModeList);
}

int CInitModeDlg::ShowModal() {
  // A failed load or a missing list yields Cancel without showing anything.
  if (!m_loaded || !m_list) return wxID_CANCEL;
  Initialise();
  return wxDialog::ShowModal();
}

void CInitModeDlg::Initialise() {
  m_list->Clear();
  // Reset on every showing, so a dialog that ends without OK keeps -1.
  m_chosen = -1;
  m_entries = shell::ReadInitModes(m_setType, g_bConcealLevel1 != 0, g_bConcealLevel2 != 0);
  for (const shell::InitModeEntry& entry : m_entries) m_list->Append(wxString::FromUTF8(entry.name));
  if (!m_entries.empty()) m_list->SetSelection(0);
  // Nothing to choose: OK has nothing to confirm.
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(!m_entries.empty());
}

void CInitModeDlg::OnOK(wxCommandEvent&) {
  int selection = m_list ? m_list->GetSelection() : wxNOT_FOUND;
  // With nothing selected, OK leaves the dialog open.
  if (selection == wxNOT_FOUND) return;
  m_chosen = selection;
  EndModal(wxID_OK);
}

int CInitModeDlg::GetSelection(int* funcKind) const { return shell::InitModeSelection(m_entries, m_chosen, funcKind); }
