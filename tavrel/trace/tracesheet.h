// The trace settings sheet of a trace window: channel composition, the
// four channel pages of slots 0..3 and the four of slots 4..7, the summary
// and the window's others page, on the mode's working copy. Run() is the
// whole edit: the working copy taken from the settings, the sheet shown,
// and the working copy applied (and written) only when the user accepts
// it. While the mode's trace runs, or without a station link, OK is
// refused.
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "trace/core/tracesheetowner.h"

class wxNotebook;
class wxBookCtrlEvent;
class CTraceSheetPage;

class CTraceSheet : public wxDialog {
 public:
  CTraceSheet(wxWindow* parent, trace::TraceSheetOwner& owner);

  bool IsLoaded() const { return m_loaded; }
  // samplesHeld: the window's trace holds samples (the user is asked before
  // they go with the old settings). True when the settings were applied.
  bool Run(bool samplesHeld);
  // The start of a run: the working copy taken from the settings and the
  // first page shown and initialised (Run does it before the sheet shows).
  void Begin();

  int PageCount() const { return static_cast<int>(m_pages.size()); }
  CTraceSheetPage* Page(int index) const { return m_pages.at(static_cast<size_t>(index)); }
  // Shows a page as a click on its tab would; false when the current page
  // refused to be left.
  bool SelectPage(int index);
  int CurrentPage() const;
  // OK as the button does it; false when refused (the sheet stays).
  bool Accept();

 private:
  void AddPage(CTraceSheetPage* page);
  void Activate(int index);
  // The page's kill-active handler when the page was initialised in this run.
  bool Leave(int index);
  bool OkAllowed() const;
  void OnPageChanging(wxBookCtrlEvent& event);
  void OnPageChanged(wxBookCtrlEvent& event);
  void OnOK(wxCommandEvent& event);

  trace::TraceSheetOwner& m_owner;
  wxNotebook* m_book = nullptr;
  std::vector<CTraceSheetPage*> m_pages;
  bool m_loaded = false;
  bool m_switching = false;
};
