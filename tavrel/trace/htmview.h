// The historical trace view. This version shows that the trace window is
// not available yet.
#pragma once

#include "shell/pendingview.h"

class CHtmView : public CPendingView {
 private:
  wxDECLARE_DYNAMIC_CLASS(CHtmView);
};
