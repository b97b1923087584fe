// The one function-code information window: the name, title and long
// description of one code, painted by the window itself and scrolled in
// lines. The main window creates it, shows and hides it (command 18869)
// and keeps its placement; the function-code table and the compare list
// tell it the code to show (ShowCodeInfo). It shows its code only while
// the parameter document the code belongs to is the active one.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "paramedit/core/infotext.h"

class wxPanel;
class wxScrollBar;
class wxScrollEvent;
namespace paramedit {
class CPrmDataSet;
}

class CPrmInfoDlg : public wxDialog {
 public:
  explicit CPrmInfoDlg(wxWindow* parent);
  ~CPrmInfoDlg() override;
  bool IsLoaded() const { return m_loaded; }

  // A non-null set replaces the one shown, an index of 0 or more the code
  // (1-based); repainted when visible and the index is one of the set's.
  // Showing the window is the caller's.
  void ShowCode(int index, paramedit::CPrmDataSet* dataSet);
  // TRUE: stores the window's rectangle; FALSE: takes the stored one when
  // it can be used, else moves to 300, 100.
  void PlaceWindow(bool save);

  int GetIndex() const { return m_index; }
  paramedit::CPrmDataSet* GetDataSet() const { return m_pDataSet; }
  // Whether the text is shown: the set belongs to the active document.
  bool ShowsText() const;
  int GetScrollPosition() const;
  int GetScrollMaximum() const { return m_scrollMax; }
  void Scroll(paramedit::InfoScroll action, int thumb = 0);
  // The lines drawn on the last paint (empty when no text was shown).
  const std::vector<std::string>& PaintedLines() const { return m_painted; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnScroll(wxScrollEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnClose(wxCloseEvent& event);

  paramedit::CPrmDataSet* m_pDataSet = nullptr;
  int m_index = 0;
  int m_pageLines = 1;
  bool m_loaded = false;
  wxPanel* m_text = nullptr;
  wxScrollBar* m_scroll = nullptr;
  int m_scrollMax = 0;
  // What the last paint drew: its code, its text area, and whether the
  // text was shown (an idle check repaints when that changes).
  int m_paintedIndex = -1;
  wxRect m_paintedRect;
  bool m_paintedText = false;
  std::vector<std::string> m_painted;

  wxDECLARE_EVENT_TABLE();
};

// The one information window of the process; null until the main window
// has created it.
extern CPrmInfoDlg* g_pPrmInfoDlg;

namespace paramedit {
// Shows a code of a document's set in the information window, when there
// is one (through ShowCodeInformation of paramedit/core/codeinformation.h,
// which the window serves while it exists), and with bringUp shows the
// window too.
void ShowCodeInfo(int index, CPrmDataSet* dataSet, bool bringUp);
}  // namespace paramedit
