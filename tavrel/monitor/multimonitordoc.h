// The document of the multi-monitor window (".MUL"): it stores nothing and
// keeps the window open while a refresh of its grid runs.
#pragma once

#include "shell/tavreldoc.h"

class CMultiMonitorDoc : public CTavrelDoc {
 public:
  bool OnNewDocument() override;
  // While the frame's dialog refreshes: the wait cursor, the refresh stops
  // waiting for the drive, the close comes again once it has ended, and
  // the answer is false.
  bool CanCloseFrame(wxWindow* frame);
  bool OnCloseDocument() override;

 private:
  wxDECLARE_DYNAMIC_CLASS(CMultiMonitorDoc);
};
