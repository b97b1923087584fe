/*
 * Loads the about dialog and fills its name, company and version texts from the program's registry
 * key. Without that key, the template's own texts stay.
 */
#include "shell/aboutdlg.h"

#include <wx/stattext.h>

#include "dialogs.h"
#include "registry.h"
#include "shell/core/shellids.h"
#include "wxresources.h"

CAboutDlg::CAboutDlg(wxWindow* parent) {
  m_loaded = platform::ui::LoadDialog(this, parent, shell::kIddAbout);
  if (m_loaded) FillFromRegistry();
}

int CAboutDlg::ShowModal() { return m_loaded ? wxDialog::ShowModal() : wxID_CANCEL; }

void CAboutDlg::FillFromRegistry() {
  using platform::Registry;
  if (!Registry::KeyExists(platform::kProgramKey)) return;
  auto show = [this](int control, uint32_t label, const char* value) {
    auto* text = platform::ui::FindControl<wxStaticText>(this, control);
    if (!text) return;
    std::string read;
    bool found = Registry::ReadString(platform::kProgramKey, value, read);
    // Name and company get a language-text prefix and the version gets none. A value missing from
    // the key leaves its control empty.
    if (label) text->SetLabel(found ? platform::ui::LoadText(label) + wxString::FromUTF8(read) : wxString());
    else text->SetLabel(found ? wxString::FromUTF8(read) : wxString());
  };
  show(shell::kCtlAboutName, shell::kTxtAboutName, "Name");
  show(shell::kCtlAboutCompany, shell::kTxtAboutCompany, "Company");
  show(shell::kCtlAboutVersion, 0, "Version");
}
