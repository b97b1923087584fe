// The historical trace document (".HIM"). The window title of every
// historical trace window is the process-wide title this class keeps.
#pragma once

#include "shell/pendingdoc.h"

class CHtmDoc : public CPendingDoc {
 public:
  CHtmDoc();
  // The title of historical trace windows (language text 14271).
  static const wxString& GetDocTitle();

 private:
  wxDECLARE_DYNAMIC_CLASS(CHtmDoc);
};
