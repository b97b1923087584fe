// The document of the drive-monitor window (".MN2"): it stores nothing and
// keeps the window open while an update of its sheet runs.
#pragma once

#include "shell/tavreldoc.h"

class CMnt2Doc : public CTavrelDoc {
 public:
  bool OnNewDocument() override;
  // While the sheet of the frame's view is busy, its update is stopped and
  // waited for (wait cursor); then true.
  bool CanCloseFrame(wxWindow* frame);

 private:
  wxDECLARE_DYNAMIC_CLASS(CMnt2Doc);
};
