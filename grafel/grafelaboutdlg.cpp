/*
 * Builds the about box: the control's name, then a line with its version, then an OK button,
 * stacked in one column.
 */
#include "grafelaboutdlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "grafel/grafelids.h"

namespace grafel {

CGrafelAboutDlg::CGrafelAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "About Grafel Control") {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, kControlName), 0, wxALL, 10);
  sizer->Add(new wxStaticText(this, wxID_ANY, wxString("Version ") + kVersionText), 0, wxLEFT | wxRIGHT, 10);
  // The wxID_OK id lets the dialog's standard handling close it and end ShowModal when the button
  // is clicked.
  sizer->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL | wxALIGN_RIGHT, 10);
  SetSizerAndFit(sizer);
}

}  // namespace grafel
