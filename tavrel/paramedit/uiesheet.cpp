/*
 * Builds the parameter sheet: a notebook of scalable pages above one row of controls, packed by
 * ButtonRowPacker from the tabs' bottom-right corner. Create must run first, because it makes the
 * font and the notebook that the other calls use; the first AddButton or AddStationCombo then
 * starts the row. The station list follows m_connData: FillStationCombo rebuilds it from the
 * connection file, a choice or a focus writes the chosen connection back as current, and
 * m_selIndex with m_selConnection keep the last accepted choice for Reselect.
 */
#include "uiesheet.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

#include "shell/core/messages.h"
#include "stockids.h"
#include "uiescalablepage.h"
#include "wxresources.h"

using namespace paramedit;

// A negative count becomes 0, and a count above kMaxButtonSlots is cut down to it; AddButton
// refuses any slot at or above the result.
CUieSheet::CUieSheet(int buttonSlots)
    : m_buttonSlots(buttonSlots < 0 ? 0 : (buttonSlots > kMaxButtonSlots ? kMaxButtonSlots : buttonSlots)) {}

CUieSheet::~CUieSheet() {
  // The pages go while the sheet is still whole: a page that stops a
  // drive's tuning as it goes asks the sheet for the connection.
  if (m_tabs) m_tabs->DeleteAllPages();
  delete m_pFont;
}

bool CUieSheet::Create(wxWindow* parent) {
  if (!wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)) return false;
  // The size is kept in tenths of a point, so a value of 90 gives a 9.0-point font. The sheet owns
  // this font and deletes it in its destructor.
  m_pFont = new wxFont(wxFontInfo(kSheetFontTenths / 10.0).FaceName(platform::ui::LoadText(kTxtSheetFontFace)));
  SetFont(*m_pFont);
  m_tabs = new wxNotebook(this, wxID_ANY);
  m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CUieSheet::OnTabChanged, this);
  m_tabs->Bind(wxEVT_KEY_DOWN, &CUieSheet::OnTabKey, this);
  m_selIndex = 0;
  m_selConnection = 0;
  return true;
}

void CUieSheet::AddPage(CUieScalablePage* page) {
  if (page && m_tabs) m_tabs->AddPage(page, page->GetCaption());
}

CUieScalablePage* CUieSheet::GetPage(int index) const {
  if (!m_tabs || index < 0 || index >= static_cast<int>(m_tabs->GetPageCount())) return nullptr;
  return dynamic_cast<CUieScalablePage*>(m_tabs->GetPage(index));
}

CUieScalablePage* CUieSheet::GetActivePage() const { return GetPage(GetActiveIndex()); }
int CUieSheet::GetActiveIndex() const { return m_tabs ? m_tabs->GetSelection() : -1; }
int CUieSheet::GetPageCount() const { return m_tabs ? static_cast<int>(m_tabs->GetPageCount()) : 0; }

wxButton* CUieSheet::GetButton(int slot) const {
  return slot >= 0 && slot < kMaxButtonSlots ? m_buttons[slot] : nullptr;
}

int CUieSheet::TextExtent(const wxString& text, int* height) const {
  // Measures with the sheet's own font, so widths match the controls made with it. Returns -1 when
  // no device context can be had.
  wxClientDC dc(const_cast<CUieSheet*>(this));
  if (!dc.IsOk()) return -1;
  dc.SetFont(m_pFont ? *m_pFont : GetFont());
  wxSize size = dc.GetTextExtent(text);
  if (height) *height = size.GetHeight();
  return size.GetWidth();
}

void CUieSheet::GrowForButtons() {
  if (!m_tabs) return;
  wxSize size = GetSize();
  SetSize(size.GetWidth(), size.GetHeight() + kButtonRowGrowth);
}

void CUieSheet::StartRow() {
  // Only the first call anchors the packer, one pixel right of and below the tabs, so every later
  // control joins the same row. The tabs must already be placed, which InitialPlacement does by
  // calling Layout first.
  if (m_row.Started()) return;
  const wxRect tabs = m_tabs->GetRect();
  m_row.Start(tabs.GetRight() + 1, tabs.GetBottom() + 1);
}

void CUieSheet::AddButton(ButtonEntry& entry, int slot) {
  if (!m_tabs || slot < 0 || slot >= m_buttonSlots) return;
  StartRow();
  const Rect r = m_row.AddButton(TextExtent(entry.text));
  auto* button = new wxButton(this, entry.commandId, entry.text, wxPoint(r.left, r.top), wxSize(r.Width(), r.Height()));
  button->SetFont(*m_pFont);
  // This platform's buttons need more room than the text and a margin.
  const wxSize best = button->GetBestSize();
  // Keeps the packed right edge and widens to the left: a slot from 300 to 360 with a best width
  // of 75 becomes x 285, width 75, and still ends at 360.
  button->SetSize(r.right - std::max(r.Width(), best.GetWidth()), r.top, std::max(r.Width(), best.GetWidth()),
                  std::max(r.Height(), best.GetHeight()));
  // A slot that is filled twice drops its earlier button.
  delete m_buttons[slot];
  m_buttons[slot] = button;
  entry.created = button;
}

void CUieSheet::AddStationCombo(ButtonEntry& entry) {
  if (!m_tabs) return;
  StartRow();
  const Rect combo = m_row.AddStationCombo();
  int labelHeight = 0;
  const wxString labelText = platform::ui::LoadText(kTxtStationLabel);
  const int labelWidth = TextExtent(labelText, &labelHeight);
  const Rect label = m_row.AddStationLabel(labelWidth, labelHeight);
  m_pStationLabel = new wxStaticText(this, platform::ui::ToWxId(kIdStationLabel), labelText, wxPoint(label.left, label.top),
                                     wxSize(label.Width(), label.Height()));
  m_pStationLabel->SetFont(*m_pFont);
  // The drop-down part is the list's own on this platform: the control
  // takes the row's height.
  m_pStationCombo = new wxChoice(this, entry.commandId, wxPoint(combo.left, combo.top),
                                 wxSize(combo.Width(), kButtonHeight));
  m_pStationCombo->SetFont(*m_pFont);
  m_pStationCombo->SetSize(wxSize(combo.Width(), std::max(kButtonHeight, m_pStationCombo->GetBestSize().GetHeight())));
  m_pStationCombo->Bind(wxEVT_CHOICE, &CUieSheet::OnComboSelected, this);
  m_pStationCombo->Bind(wxEVT_SET_FOCUS, &CUieSheet::OnComboFocus, this);
  entry.created = m_pStationCombo;
}

void CUieSheet::FillStationCombo() {
  if (!m_pStationCombo) return;
  // m_entryConnections runs parallel to the combo's entries; both of them and the selection are
  // rebuilt from the file read next.
  m_pStationCombo->Clear();
  m_entryConnections.clear();
  m_connData.readData();
  m_selIndex = -1;
  // With no entry for the current connection no station is chosen: writes
  // must not go to the one chosen before.
  m_selConnection = 0;
  const StationList list = BuildStationList(m_connData);
  for (const std::string& text : list.texts) m_pStationCombo->Append(wxString::FromUTF8(text));
  m_entryConnections = list.connections;
  // A negative selected value means no entry matches the current connection, so the combo shows
  // nothing and m_selIndex stays -1.
  if (list.selected >= 0) {
    m_pStationCombo->SetSelection(list.selected);
    m_selIndex = list.selected;
    m_selConnection = list.connections[list.selected];
    m_connData.setConnectionNo(m_selConnection);
  }
}

void CUieSheet::Reselect() {
  if (m_pStationCombo) m_pStationCombo->SetSelection(m_selIndex >= 0 ? m_selIndex : wxNOT_FOUND);
}

bool CUieSheet::MakeConnectionCurrent(int connection) {
  m_connData.setConnectionNo(connection);
  return m_connData.writeData() == 0;
}

void CUieSheet::OnStationChanged() {
  if (!m_pStationCombo) return;
  CUieScalablePage* active = GetActivePage();
  // A page that is still tuning vetoes the change. The user is told, the old choice comes back,
  // and this is the only path on which the page is not notified.
  if (active && active->GetTuningState() != 0) {
    InfoBoxId(kTxtTuningRunning);
    Reselect();
    return;
  }
  wxBusyCursor wait;
  const int chosen = m_pStationCombo->GetSelection();
  // The connection is looked up from the entry's text, not from m_entryConnections.
  const int connection = ConnectionOfEntry(m_pStationCombo->GetString(chosen).utf8_string());
  stConnectedSet current{};
  m_connData.getInformation(m_connData.getConnectionNo(), &current);
  stConnectedSet record{};
  // An entry with no connection number, or with no record in the file, changes nothing, but the
  // page below is still notified.
  if (connection > 0 && m_connData.getInformation(connection, &record) == 0) {
    if (current.stationNo != 0 && m_connData.IsProcessing(current.stationNo)) {
      InfoBoxId(kTxtStationBusy);
      Reselect();
    } else {
      MakeConnectionCurrent(connection);
      m_selIndex = chosen;
      m_selConnection = connection;
    }
  }
  if (active) active->OnStationChanged();
}

void CUieSheet::OnStationFocus() {
  wxBusyCursor wait;
  // Each focus rereads the file, so the list follows its present content, and then writes the
  // remembered connection back as current.
  FillStationCombo();
  if (m_selIndex < 0) return;
  MakeConnectionCurrent(m_selConnection);
}

void CUieSheet::OnComboSelected(wxCommandEvent&) { OnStationChanged(); }

void CUieSheet::OnComboFocus(wxFocusEvent& event) {
  event.Skip();
  OnStationFocus();
}

void CUieSheet::OnTabChanged(wxBookCtrlEvent& event) {
  // Skipped so that the notebook still finishes its own page change; only a change to index 0 runs
  // the handler.
  event.Skip();
  if (event.GetSelection() == 0 && m_onFirstTab) m_onFirstTab();
}

void CUieSheet::OnTabKey(wxKeyEvent& event) {
  // Space on the tab strip moves the focus into the active page and is consumed; any other key, or
  // space with no page, passes on.
  if (event.GetKeyCode() == WXK_SPACE) {
    if (CUieScalablePage* page = GetActivePage()) {
      page->SetFocus();
      return;
    }
  }
  event.Skip();
}

void CUieSheet::Layout(int cx, int cy) {
  SheetRow row;
  // Only the last usable slot takes part in the layout. It is the one InitialPlacement fills, and
  // its width sizes the row.
  wxButton* last = m_buttonSlots > 0 ? m_buttons[m_buttonSlots - 1] : nullptr;
  if (last) row.buttonWidth = last->GetSize().GetWidth();
  if (m_pStationCombo) row.comboWidth = m_pStationCombo->GetSize().GetWidth();
  if (m_pStationLabel) row.labelWidth = m_pStationLabel->GetSize().GetWidth();
  const SheetPlacement p = LayoutSheet(cx, cy, row);
  // The row keeps its bottom edge; controls taller than the row's 20
  // pixels (this platform's) grow upwards and the tabs end above them.
  int extra = 0;
  // A combo 4 pixels taller than kButtonHeight gives an extra of 4: the combo keeps its height
  // with its bottom on the row's bottom, the label is raised by 2, and the tabs end 4 pixels
  // higher.
  for (wxWindow* w : {static_cast<wxWindow*>(last), static_cast<wxWindow*>(m_pStationCombo)})
    if (w) extra = std::max(extra, w->GetSize().GetHeight() - kButtonHeight);
  auto place = [extra](wxWindow* w, const Rect& r, bool keepHeight) {
    if (!w) return;
    const int height = keepHeight ? w->GetSize().GetHeight() : r.Height();
    w->SetSize(r.left, keepHeight ? r.bottom - height : r.top - extra / 2, r.Width(), height);
  };
  place(last, p.button, true);
  place(m_pStationCombo, p.combo, true);
  place(m_pStationLabel, p.label, false);
  Rect tab = p.tab;
  tab.bottom -= extra;
  place(m_tabs, tab, false);
  // The notebook places its active page itself, inside the tab control.
}
