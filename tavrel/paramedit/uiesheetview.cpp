/*
 * Hosts the sheet in a scrolled window painted in the menu colour and drives the sheet's
 * placement. OnCreate makes the window and the hidden sheet, lets the derived view fill its page
 * slots, and defers InitialPlacement. Until that sets m_placed, OnViewSize does nothing; after
 * that, every size event clamps the size, sets the virtual size and scroll rates, and lays the
 * sheet out again. Clicks on the sheet's buttons reach the frame as menu commands.
 */
#include "uiesheetview.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/wupdlock.h>

#include "paramedit/core/sheetlayout.h"
#include "shell/tavrelapp.h"
#include "stockids.h"
#include "uiescalablepage.h"
#include "uiesheet.h"
#include "wxresources.h"

using namespace paramedit;

wxIMPLEMENT_DYNAMIC_CLASS(CUieSheetView, wxView);

namespace {
wxColour MenuColour() {
  // g_menuColor holds red in its low byte, then green, then blue: 0x00336699 gives red 0x99, green
  // 0x66 and blue 0x33.
  return wxColour(g_menuColor & 0xFF, (g_menuColor >> 8) & 0xFF, (g_menuColor >> 16) & 0xFF);
}
}  // namespace

CUieSheetView::CUieSheetView() = default;

CUieSheetView::~CUieSheetView() { DestroySheet(); }

void CUieSheetView::DestroySheet() {
  // A page going asks the view for the sheet (a tuning that still runs is
  // stopped on the sheet's connection): the sheet stays known meanwhile.
  if (m_pSheet) m_pSheet->Destroy();
  m_pSheet = nullptr;
  m_pages.fill(nullptr);
}

CUieScalablePage* CUieSheetView::GetPageSlot(int slot) const {
  return slot >= 0 && slot < kMaxPages ? m_pages[slot] : nullptr;
}

bool CUieSheetView::OnCreate(wxDocument* doc, long flags) {
  wxWindow* frame = GetFrame();
  if (!frame || !wxView::OnCreate(doc, flags)) return false;
  m_window = new wxScrolledWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
  m_window->SetBackgroundColour(MenuColour());
  m_pSheet = new CUieSheet(kViewButtonSlots);
  if (!m_pSheet->Create(m_window)) {
    // On failure the sheet and then the window are removed, and the view is not created.
    delete m_pSheet.get();
    m_pSheet = nullptr;
    m_window->Destroy();
    m_window = nullptr;
    return false;
  }
  m_pSheet->Hide();
  // Pages are made with the tab control as their parent and added in slot order; null slots are
  // skipped.
  FillPageSlots(m_pSheet->GetTabControl());
  for (int slot = 0; slot < m_pageSlots && slot < kMaxPages; ++slot)
    if (m_pages[slot]) m_pSheet->AddPage(m_pages[slot]);
  m_window->Bind(wxEVT_SIZE, &CUieSheetView::OnWindowSize, this);
  m_window->Bind(wxEVT_SET_FOCUS, &CUieSheetView::OnWindowFocus, this);
  m_window->Bind(wxEVT_PAINT, &CUieSheetView::OnWindowPaint, this);
  m_pSheet->Bind(wxEVT_BUTTON, &CUieSheetView::OnSheetButton, this);
  // The first placement waits until the document has its data.
  m_window->CallAfter([this] { InitialPlacement(); });
  return true;
}

void CUieSheetView::InitialPlacement() {
  if (!m_pSheet || m_placed) return;
  m_pSheet->Hide();
  CUieSheet::ButtonEntry close{platform::ui::LoadText(kTxtCloseButton), platform::ui::ToWxId(kCmdCloseDocument)};
  m_pSheet->SetSize(m_window->GetClientSize());
  m_pSheet->GrowForButtons();
  m_pSheet->Layout(m_pSheet->GetSize().GetWidth(), m_pSheet->GetSize().GetHeight());
  m_pSheet->AddButton(close, kViewButtonSlots - 1);
  CUieSheet::ButtonEntry station{wxEmptyString, platform::ui::ToWxId(kCmdStationCombo)};
  m_pSheet->AddStationCombo(station);
  m_pSheet->FillStationCombo();
  m_pSheet->Move(0, 0);
  // On this platform the window is a tab of the main window: the view fills
  // it, and the sheet follows the view.
  m_placed = 1;
  // This only has an effect now that m_placed is set. The Layout call before AddButton gave the
  // tabs a rectangle for the row to start from.
  OnViewSize(m_window->GetClientSize());
  m_pSheet->Show();
  m_pSheet->Refresh();
  OnInitialUpdate();
  if (m_pages[0]) {
    wxCommandEvent fill(wxEVT_MENU, kCmdFillChart);
    // The event is posted, not sent, so page 0 fills itself after this placement has returned.
    wxPostEvent(m_pages[0], fill);
  }
}

void CUieSheetView::OnViewSize(const wxSize& requested) {
  const Size size = ClampViewSize({requested.GetWidth(), requested.GetHeight()});
  if (!m_placed || !m_pSheet || !m_window) return;
  wxWindowUpdateLocker noRedraw(m_window);
  m_window->SetVirtualSize(size.cx, size.cy);
  // Scrolling turns on, at 10 pixels per unit, where the window is smaller than the clamped size:
  // a 400 by 300 window clamped to 500 by 300 gets rates of 10 and 0.
  m_window->SetScrollRate(requested.GetWidth() < size.cx || requested.GetHeight() < size.cy ? 10 : 0,
                          requested.GetHeight() < size.cy ? 10 : 0);
  m_pSheet->SetSize(0, 0, size.cx - 1, size.cy - 1);
  m_pSheet->Layout(size.cx, size.cy);
}

void CUieSheetView::OnWindowSize(wxSizeEvent& event) {
  event.Skip();
  OnViewSize(event.GetSize());
}

void CUieSheetView::OnWindowFocus(wxFocusEvent& event) {
  event.Skip();
  if (m_pSheet) m_pSheet->SetFocus();
}

void CUieSheetView::OnWindowPaint(wxPaintEvent&) {
  // The paint handler must make a wxPaintDC; OnDraw then fills the whole client area with the menu
  // colour.
  wxPaintDC dc(m_window);
  OnDraw(&dc);
}

void CUieSheetView::OnDraw(wxDC* dc) {
  if (!dc || !m_window) return;
  dc->SetBrush(wxBrush(MenuColour()));
  dc->SetPen(*wxTRANSPARENT_PEN);
  dc->DrawRectangle(wxPoint(0, 0), m_window->GetClientSize());
}

void CUieSheetView::OnSheetButton(wxCommandEvent& event) {
  // The row's buttons give the window's commands, as its menu would.
  wxWindow* frame = GetFrame();
  if (!frame) return;
  auto* command = new wxCommandEvent(wxEVT_MENU, event.GetId());
  command->SetEventObject(frame);
  // QueueEvent takes ownership of the heap-allocated event and delivers it later, so the frame's
  // menu handlers run after the button's handler has finished.
  frame->GetEventHandler()->QueueEvent(command);
}

bool CUieSheetView::OnClose(bool deleteWindow) {
  if (!wxView::OnClose(deleteWindow)) return false;
  Activate(false);
  // The frame is destroyed only when asked for, and the view then forgets it.
  if (deleteWindow && GetFrame()) {
    GetFrame()->Destroy();
    SetFrame(nullptr);
  }
  return true;
}
