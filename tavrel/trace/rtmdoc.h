// The real-time trace document (".RTM"). The window title of every
// real-time trace window is the process-wide title this class keeps.
#pragma once

#include "shell/pendingdoc.h"

class CRtmDoc : public CPendingDoc {
 public:
  CRtmDoc();
  // The title of real-time trace windows (language text 14270).
  static const wxString& GetDocTitle();

 private:
  wxDECLARE_DYNAMIC_CLASS(CRtmDoc);
};
