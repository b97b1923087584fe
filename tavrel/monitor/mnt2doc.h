// The document of the drive-monitor window (".MN2"): it stores nothing and
// keeps the window open while an update of its sheet runs.
#pragma once

#include "shell/tavreldoc.h"

class CMnt2Doc : public CTavrelDoc {
 public:
  bool OnNewDocument() override;
  // While the sheet of the frame's view is busy: the wait cursor, the
  // active page stops waiting for the drive, the close comes again once
  // the update has ended, and the answer is false.
  bool CanCloseFrame(wxWindow* frame);
  bool OnCloseDocument() override;

 private:
  wxDECLARE_DYNAMIC_CLASS(CMnt2Doc);
};
