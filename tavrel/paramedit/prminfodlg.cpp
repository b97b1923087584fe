/*
 * A floating window that shows the heading and description of one parameter code of a data set,
 * painted by hand into a panel with its own scroll bar. Code-selecting windows reach it through
 * the code-information hook installed by the constructor; ShowCode then records the set and index
 * and asks for a repaint. OnPaint wraps and draws the text, and recomputes the scroll range only
 * when the code, the text area or the shown state changes. Keys, scroll events and idle checks all
 * end in a repaint. A single instance is reached through g_pPrmInfoDlg.
 */
#include "paramedit/prminfodlg.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/docview.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>

#include <algorithm>

#include "dialogs.h"
#include "paramedit/core/codeinformation.h"
#include "paramedit/core/paramids.h"
#include "paramedit/core/prmdataset.h"
#include "paramedit/prmeditdoc.h"
#include "shell/core/messages.h"
#include "textwrap.h"

using namespace paramedit;

CPrmInfoDlg* g_pPrmInfoDlg = nullptr;

wxBEGIN_EVENT_TABLE(CPrmInfoDlg, wxDialog)
  EVT_CHAR_HOOK(CPrmInfoDlg::OnCharHook)
  EVT_IDLE(CPrmInfoDlg::OnIdle)
  EVT_CLOSE(CPrmInfoDlg::OnClose)
wxEND_EVENT_TABLE()

namespace {
constexpr int kFontPoints = 9;
constexpr int kTabChars = 8;

// The geometry of each display, in display order, handed to PlaceInfoWindow with the stored and
// the current rectangles.
std::vector<InfoRect> Screens() {
  std::vector<InfoRect> screens;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    const wxRect r = wxDisplay(i).GetGeometry();
    screens.push_back({r.x, r.y, r.width, r.height});
  }
  return screens;
}
}  // namespace

CPrmInfoDlg::CPrmInfoDlg(wxWindow* parent) {
  g_pPrmInfoDlg = this;
  // On a failed load the rest of the setup, the hook included, is skipped, while the global
  // already points at this window.
  if (!platform::ui::LoadDialog(this, parent, kDlgPrmInfo)) return;
  SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
  // The layout's own minimum is a scroll bar without text: the window
  // takes a readable size of its own instead.
  SetMinSize(wxSize(kInfoMinimumSize.width, kInfoMinimumSize.height));
  SetSize(wxSize(kInfoDefaultSize.width, kInfoDefaultSize.height));
  m_text = platform::ui::FindControl<wxPanel>(this, kIdInfoText);
  m_scroll = platform::ui::FindControl<wxScrollBar>(this, kIdInfoScroll);
  // True only when both the text panel and the scroll bar were found; otherwise no handlers are
  // bound.
  m_loaded = m_text && m_scroll;
  if (!m_loaded) return;
  m_text->SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_text->Bind(wxEVT_PAINT, &CPrmInfoDlg::OnPaint, this);
  m_text->Bind(wxEVT_SIZE, &CPrmInfoDlg::OnSize, this);
  m_scroll->Bind(wxEVT_SCROLL_LINEUP, &CPrmInfoDlg::OnScroll, this);
  m_scroll->Bind(wxEVT_SCROLL_LINEDOWN, &CPrmInfoDlg::OnScroll, this);
  m_scroll->Bind(wxEVT_SCROLL_PAGEUP, &CPrmInfoDlg::OnScroll, this);
  m_scroll->Bind(wxEVT_SCROLL_PAGEDOWN, &CPrmInfoDlg::OnScroll, this);
  m_scroll->Bind(wxEVT_SCROLL_TOP, &CPrmInfoDlg::OnScroll, this);
  m_scroll->Bind(wxEVT_SCROLL_BOTTOM, &CPrmInfoDlg::OnScroll, this);
  m_scroll->Bind(wxEVT_SCROLL_THUMBTRACK, &CPrmInfoDlg::OnScroll, this);
  m_scroll->Bind(wxEVT_SCROLL_THUMBRELEASE, &CPrmInfoDlg::OnScroll, this);
  // Position 0 in a range of one: nothing scrolls until the first paint sets the real range.
  m_scroll->SetScrollbar(0, 1, 1, 1);
  // The windows that select codes reach this window through the one hook.
  SetCodeInformationHook([this](int index, CPrmDataSet& set) { ShowCode(index, &set); });
}

CPrmInfoDlg::~CPrmInfoDlg() {
  // Only the instance the global names clears it and the hook, so an older instance cannot unhook
  // a newer one.
  if (g_pPrmInfoDlg != this) return;
  g_pPrmInfoDlg = nullptr;
  SetCodeInformationHook(nullptr);
}

void CPrmInfoDlg::ShowCode(int index, CPrmDataSet* dataSet) {
  if (dataSet) m_pDataSet = dataSet;
  if (index >= 0) m_index = index;
  // The check uses the argument: a negative index only swaps the set, and an index of 0 is stored
  // (hiding the text at the next paint) without a refresh here.
  if (!m_pDataSet || index < 1 || index > m_pDataSet->Set().entryCount) return;
  if (IsShown() && m_text) m_text->Refresh();
}

void CPrmInfoDlg::PlaceWindow(bool save) {
  const wxRect r = GetRect();
  if (save) {
    WriteInfoPlacement({r.x, r.y, r.width, r.height});
    return;
  }
  const InfoRect placed = PlaceInfoWindow(ReadInfoPlacement(), {r.x, r.y, r.width, r.height}, Screens());
  SetSize(placed.x, placed.y, placed.width, placed.height);
}

bool CPrmInfoDlg::ShowsText() const {
  // Text is shown only for a valid index into the set of the current document, so switching to
  // another document blanks the window.
  if (!m_pDataSet || m_index <= 0) return false;
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  auto* doc = manager ? dynamic_cast<CPrmEditDoc*>(manager->GetCurrentDocument()) : nullptr;
  return doc && doc->GetPrmDataSet() == m_pDataSet && m_index <= m_pDataSet->Set().entryCount;
}

int CPrmInfoDlg::GetScrollPosition() const { return m_scroll ? m_scroll->GetThumbPosition() : 0; }

void CPrmInfoDlg::Scroll(InfoScroll action, int thumb) {
  if (!m_scroll) return;
  const int pos = m_scroll->GetThumbPosition();
  const int next = InfoScrollPosition(action, pos, m_scrollMax, m_pageLines, thumb);
  // No repaint when the position does not change, for example Line Up at the top.
  if (next == pos) return;
  m_scroll->SetThumbPosition(next);
  m_text->Refresh();
}

void CPrmInfoDlg::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(m_text);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  wxFont font(wxFontInfo(kFontPoints).Bold().FaceName(wxString::FromUTF8(LangText(kTxtSheetFontFace))));
  dc.SetFont(font);
  dc.SetTextForeground(*wxBLACK);
  dc.SetTextBackground(*wxWHITE);
  const wxRect area = m_text->GetClientRect().Deflate(kInfoTextMargin);
  // A newly shown code starts at the top; the same code keeps the bar's position.
  int pos = m_index != m_paintedIndex ? 0 : m_scroll->GetThumbPosition();

  const bool showText = ShowsText();
  // Filled anew with each wrapped line drawn in this paint.
  m_painted.clear();
  int height = 0;
  if (showText) {
    const stParaEntry& e = m_pDataSet->Set().entries[m_index - 1];
    const InfoTexts texts = CodeInfoTexts(e, m_pDataSet->GetLongText(m_index), LangText(kTxtInfoLongText));
    const int tabWidth = dc.GetCharWidth() * kTabChars;
    const int lineHeight = dc.GetCharHeight();
    const platform::TextMeasure measure = [&dc](const std::string& s) { return dc.GetTextExtent(wxString::FromUTF8(s)).x; };
    int y = area.y - kInfoLineHeight * pos;
    // Each block is followed by a gap of kInfoLineHeight, which also counts toward the scrolled
    // height.
    for (const std::string& block : {texts.heading, texts.description}) {
      for (const std::string& line : platform::WrapText(block, area.width, tabWidth, measure)) {
        // Tabs are drawn as moves to the next stop.
        int x = 0;
        size_t from = 0;
        for (size_t tab = line.find('\t');; tab = line.find('\t', from)) {
          const std::string piece = line.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
          dc.DrawText(wxString::FromUTF8(piece), area.x + x, y);
          x += measure(piece);
          if (tab == std::string::npos) break;
          // With tabWidth 56, a piece ending at x=30 moves to 56, and one ending exactly at 56
          // moves to 112, so a tab always advances.
          x = (x / tabWidth + 1) * tabWidth;
          from = tab + 1;
        }
        m_painted.push_back(line);
        y += lineHeight;
        height += lineHeight;
      }
      y += kInfoLineHeight;
      height += kInfoLineHeight;
    }
  }

  wxRect kept = area;
  // The range is reset only on a change, so repaints from scrolling keep the user's position.
  if (m_index != m_paintedIndex || kept != m_paintedRect || showText != m_paintedText) {
    m_paintedIndex = m_index;
    m_paintedRect = kept;
    m_pageLines = InfoPageLines(kept.height);
    m_scrollMax = InfoScrollMax(height, kept.height);
    // The kept position is clamped so a shorter text or a taller area cannot leave it past the
    // end.
    pos = std::min(pos, m_scrollMax);
    // Range m_scrollMax + 1 with a thumb of 1 makes positions 0 to m_scrollMax reachable.
    m_scroll->SetScrollbar(pos, 1, m_scrollMax + 1, m_pageLines);
  }
  m_paintedText = showText;
}

// The repaint recomputes the area, the page size and the scroll range; Skip lets the default size
// handling run as well.
void CPrmInfoDlg::OnSize(wxSizeEvent& event) {
  m_text->Refresh();
  event.Skip();
}

void CPrmInfoDlg::OnScroll(wxScrollEvent& event) {
  const wxEventType type = event.GetEventType();
  // Thumb track and thumb release keep kThumb and take the event's position.
  InfoScroll action = InfoScroll::kThumb;
  if (type == wxEVT_SCROLL_LINEUP) action = InfoScroll::kLineUp;
  else if (type == wxEVT_SCROLL_LINEDOWN) action = InfoScroll::kLineDown;
  else if (type == wxEVT_SCROLL_PAGEUP) action = InfoScroll::kPageUp;
  else if (type == wxEVT_SCROLL_PAGEDOWN) action = InfoScroll::kPageDown;
  else if (type == wxEVT_SCROLL_TOP) action = InfoScroll::kTop;
  else if (type == wxEVT_SCROLL_BOTTOM) action = InfoScroll::kBottom;
  // The scroll bar has moved itself already; the position is set again
  // within the range and the text follows it.
  const int thumb = event.GetPosition();
  m_scroll->SetThumbPosition(InfoScrollPosition(action, thumb, m_scrollMax, m_pageLines, thumb));
  m_text->Refresh();
}

void CPrmInfoDlg::OnCharHook(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    // The arrow, page, Home and End keys scroll the text; any other key goes on to the focused
    // control.
    case WXK_UP: Scroll(InfoScroll::kLineUp); break;
    case WXK_DOWN: Scroll(InfoScroll::kLineDown); break;
    case WXK_PAGEUP: Scroll(InfoScroll::kPageUp); break;
    case WXK_PAGEDOWN: Scroll(InfoScroll::kPageDown); break;
    case WXK_HOME: Scroll(InfoScroll::kTop); break;
    case WXK_END: Scroll(InfoScroll::kBottom); break;
    default: event.Skip(); break;
  }
}

void CPrmInfoDlg::OnIdle(wxIdleEvent& event) {
  // Another window became active, or the code's window came back.
  if (m_text && IsShown() && ShowsText() != m_paintedText) m_text->Refresh();
  event.Skip();
}

void CPrmInfoDlg::OnClose(wxCloseEvent& event) {
  // The window stays until the main window closes; its close box hides it.
  if (event.CanVeto()) {
    // Vetoable closes only hide the window; a forced close is let through to destroy it.
    Hide();
    event.Veto();
    return;
  }
  event.Skip();
}

namespace paramedit {
void ShowCodeInfo(int index, CPrmDataSet* dataSet, bool bringUp) {
  // Without a set only the bring-up part runs.
  if (dataSet) ShowCodeInformation(index, *dataSet);
  if (bringUp && g_pPrmInfoDlg) {
    g_pPrmInfoDlg->Show();
    g_pPrmInfoDlg->Raise();
  }
}
}  // namespace paramedit
