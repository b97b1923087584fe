// The real-time trace view. This version shows that the trace window is
// not available yet.
#pragma once

#include "shell/pendingview.h"

class CRtmView : public CPendingView {
 private:
  wxDECLARE_DYNAMIC_CLASS(CRtmView);
};
