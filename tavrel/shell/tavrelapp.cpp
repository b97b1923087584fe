// Start-up of the application: the language module first, then the main
// window. The full shell (frames, documents, polling) grows on this.
#include <wx/msgdlg.h>
#include <wx/wx.h>

#include <memory>

#include "countryinfo.h"
#include "wxresources.h"

class CTavrelApp : public wxApp {
 public:
  bool OnInit() override {
    CCountryInfo country(1);
    auto module = country.LoadResourceDll();
    if (!module) {
      char text[600];
      country.GetLoadErrorText(text, sizeof text);
      wxMessageBox(wxString::FromUTF8(text), "Tavrel", wxOK | wxICON_ERROR);
      return false;
    }
    platform::ui::InstallResources(module);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Zelvar Loader for Ravo", wxDefaultPosition, wxSize(900, 600));
    frame->Show();
    return true;
  }
};

wxIMPLEMENT_APP(CTavrelApp);
