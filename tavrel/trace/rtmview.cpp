#include "trace/rtmview.h"

wxIMPLEMENT_DYNAMIC_CLASS(CRtmView, CPendingView);
