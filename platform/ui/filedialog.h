// The platform's file dialog given a filter written the platform's way
// ("label|patterns|...").
#pragma once

#include <wx/filedlg.h>

#include <string>

namespace platform::ui {

// Sets the dialog's filter entries and the one it starts on (an index out
// of range starts on the first; an empty filter keeps the dialog's own). GTK matches the patterns with regard to
// case, so there every pattern also gets its case-blind form: a ".RTM"
// file is listed under "*.rtm".
void SetFileFilter(wxFileDialog& dialog, const std::string& filter, int index);

}  // namespace platform::ui
