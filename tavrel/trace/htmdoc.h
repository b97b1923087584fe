// The historical trace document (".HIM", mode 0). The window title of every
// historical trace window is the process-wide title this class keeps.
#pragma once

#include "trace/tracedoc.h"

class CHtmDoc : public CTraceDoc {
 public:
  CHtmDoc();
  // The title of historical trace windows (language text 14271).
  static const wxString& GetDocTitle();
  wxString GetFrameTitle() const override { return GetDocTitle(); }

 private:
  wxDECLARE_DYNAMIC_CLASS(CHtmDoc);
};
