// The control's about box: its name and version.
#pragma once

#include <wx/dialog.h>

namespace grafel {

class CGrafelAboutDlg : public wxDialog {
 public:
  explicit CGrafelAboutDlg(wxWindow* parent);
};

}  // namespace grafel
