// The real-time trace document (".RTM", mode 1). The window title of every
// real-time trace window is the process-wide title this class keeps.
#pragma once

#include "trace/tracedoc.h"

class CRtmDoc : public CTraceDoc {
 public:
  CRtmDoc();
  // The title of real-time trace windows (language text 14270).
  static const wxString& GetDocTitle();
  // The acquired sample count at the last real-time save or load.
  int32_t SavedSampleCount() const { return nSavedSampleCount; }
  wxString GetFrameTitle() const override { return GetDocTitle(); }

 private:
  wxDECLARE_DYNAMIC_CLASS(CRtmDoc);
};
