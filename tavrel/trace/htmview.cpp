#include "trace/htmview.h"

wxIMPLEMENT_DYNAMIC_CLASS(CHtmView, CPendingView);
