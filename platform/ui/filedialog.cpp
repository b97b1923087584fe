/*
 * Turns a platform-style filter into the dialog's wildcard and starting entry, checking the index
 * against the count of parsed entries.
 */
#include "filedialog.h"

#include "filefilter.h"

namespace platform::ui {

void SetFileFilter(wxFileDialog& dialog, const std::string& filter, int index) {
  const int count = static_cast<int>(ParseFileFilter(filter).size());
  if (count == 0) return;  // the dialog's own "all files"
#ifdef __WXGTK__
  const std::string shown = CaseBlindFilter(filter);
#else
  const std::string shown = JoinFileFilter(ParseFileFilter(filter));
#endif
  dialog.SetWildcard(wxString::FromUTF8(shown));
  // With three entries, an index of 5 or -1 starts on entry 0.
  dialog.SetFilterIndex(index >= 0 && index < count ? index : 0);
}

}  // namespace platform::ui
