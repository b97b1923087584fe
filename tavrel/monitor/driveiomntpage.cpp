/*
 * Shows the drive's input (X) and output (Y) terminals. OnInitDialog binds a lamp bitmap, a
 * caption and two read-only edits for each terminal slot and hides them all. Each read yields an
 * IoDisplay; RefreshDisplay walks its x and y vectors, shows a slot for each entry, hides the rest
 * and records in m_litX and m_litY which lamps show lit. ClearValues keeps the layout but sets the
 * shown lamps to the no-state bitmap and empties the edits. Activating the page starts no read of
 * its own; the sheet's next update brings it.
 */
#include "monitor/driveiomntpage.h"

#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>
#include <iterator>

#include "controls/coloredit.h"
#include "dialogs.h"
#include "monitor/drivemonitorpropsheet.h"
#include "wxresources.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDriveIOMntPage, CDMInterfacePropertyPage);

namespace {
// The page's reading type; ShowUpdate gets it back through ShowReading<IoReading>.
struct IoReading : monitor::PageReading {
  monitor::IoDisplay display;
};

// Returns null when the control cannot be attached; the slot then keeps null, and ShowItem,
// HideItem and ClearValues skip it.
CColorEdit* AttachEdit(wxWindow* page, int id) {
  CColorEdit* edit = platform::ui::AttachNewControl<CColorEdit>(page, id);
  if (!edit) return nullptr;
  edit->SetEditable(false);
  edit->SetTextColor(monitor::kIoEditText);
  edit->SetBkColor(monitor::kIoEditBackground);
  return edit;
}
}  // namespace

CDriveIOMntPage::CDriveIOMntPage(CDriveMonitorPropSheet* sheet) : CDMInterfacePropertyPage(sheet, monitor::kIddIoPage) {}

void CDriveIOMntPage::OnInitDialog() {
  // Loaded once; ShowItem and ClearValues choose among these three.
  m_lampLit = platform::ui::LoadBitmap(monitor::kBmpLampLit);
  m_lampDark = platform::ui::LoadBitmap(monitor::kBmpLampDark);
  m_lampNone = platform::ui::LoadBitmap(monitor::kBmpLampNone);
  auto bind = [this](ItemControls& controls, const monitor::IoItemIds& ids) {
    controls.lamp = platform::ui::FindControl<wxStaticBitmap>(this, ids.lamp);
    controls.caption = platform::ui::FindControl<wxStaticText>(this, ids.caption);
    controls.function = AttachEdit(this, ids.function);
    controls.contact = AttachEdit(this, ids.contact);
    HideItem(controls);  // until the drive says which terminals it has
  };
  // kIoItemIdsX[i] holds the control ids of X terminal i, and likewise for Y below.
  for (int i = 0; i < monitor::kIoItemsX; ++i) bind(m_x[i], monitor::kIoItemIdsX[i]);
  for (int i = 0; i < monitor::kIoItemsY; ++i) bind(m_y[i], monitor::kIoItemIdsY[i]);
}

// Any side other than kIoSideX selects Y; index is not range-checked.
const CDriveIOMntPage::ItemControls& CDriveIOMntPage::Controls(int side, int index) const {
  return side == monitor::kIoSideX ? m_x[index] : m_y[index];
}

bool CDriveIOMntPage::IsLampLit(int side, int index) const {
  return side == monitor::kIoSideX ? m_litX[index] : m_litY[index];
}

// No setup lambda is passed, since this page has no selection to send before the read.
monitor::PageUpdateTask CDriveIOMntPage::UpdateFromDrive() {
  return monitor::DataReadTask<IoReading, CDriveIOMntData>(
      m_data, nullptr, [](CDriveIOMntData& data, IoReading& reading) { reading.display = data.Display(); });
}

int CDriveIOMntPage::ShowUpdate(const monitor::PageReading& reading) {
  return ShowReading<IoReading>(reading, [this](const IoReading& own) { RefreshDisplay(own.display); });
}

// Static, since it touches only the given controls; null ones are skipped.
void CDriveIOMntPage::HideItem(ItemControls& controls) {
  for (wxWindow* w : {static_cast<wxWindow*>(controls.lamp), static_cast<wxWindow*>(controls.caption),
                      static_cast<wxWindow*>(controls.function), static_cast<wxWindow*>(controls.contact)})
    if (w) w->Hide();
}

void CDriveIOMntPage::ShowItem(ItemControls& controls, const monitor::IoItemDisplay& item) {
  if (controls.lamp) {
    controls.lamp->Show(item.lampShown);
    controls.lamp->Enable(item.lampShown);
    // Unknown state shows the no-state bitmap; otherwise the lit or the dark one.
    controls.lamp->SetBitmap(!item.lampKnown ? m_lampNone : item.lampLit ? m_lampLit : m_lampDark);
  }
  if (controls.caption) {
    controls.caption->Show(item.lampShown);
    controls.caption->Enable(item.lampShown);
    // A hidden caption keeps its old text.
    if (item.lampShown) controls.caption->SetLabel(wxString::FromUTF8(item.caption));
  }
  // Function and contact edits get the same treatment, each with its own text.
  for (auto [edit, text] : {std::pair{controls.function, &item.function}, std::pair{controls.contact, &item.contact}}) {
    if (!edit) continue;
    wxString value = item.funcShown ? wxString::FromUTF8(*text) : wxString();
    // The value is compared first, so an unchanged edit is not rewritten.
    if (edit->GetValue() != value) edit->ChangeValue(value);
    edit->Show(item.funcShown);
    edit->Enable(item.funcShown);
  }
}

// The display may have fewer entries than slots: with 6 X entries, slots 6 and up are hidden.
// Entries beyond the slot count are ignored.
void CDriveIOMntPage::RefreshDisplay(const monitor::IoDisplay& display) {
  for (int i = 0; i < monitor::kIoItemsX; ++i) {
    if (i < static_cast<int>(display.x.size())) ShowItem(m_x[i], display.x[i]);
    else HideItem(m_x[i]);
    // A lamp counts as lit only when its state is known and lit; hidden slots are never lit.
    m_litX[i] = i < static_cast<int>(display.x.size()) && display.x[i].lampKnown && display.x[i].lampLit;
  }
  for (int i = 0; i < monitor::kIoItemsY; ++i) {
    if (i < static_cast<int>(display.y.size())) ShowItem(m_y[i], display.y[i]);
    else HideItem(m_y[i]);
    m_litY[i] = i < static_cast<int>(display.y.size()) && display.y[i].lampKnown && display.y[i].lampLit;
  }
  // Showing and hiding controls changes the layout.
  Layout();
}

void CDriveIOMntPage::ClearValues() {
  auto clear = [this](ItemControls& controls) {
    // Only shown lamps are switched to the no-state bitmap; hidden ones stay as they are.
    if (controls.lamp && controls.lamp->IsShown()) controls.lamp->SetBitmap(m_lampNone);
    for (CColorEdit* edit : {controls.function, controls.contact})
      if (edit && !edit->GetValue().empty()) edit->ChangeValue(wxString());
  };
  for (ItemControls& controls : m_x) clear(controls);
  for (ItemControls& controls : m_y) clear(controls);
  // No lamp shows lit after a clear.
  std::fill(std::begin(m_litX), std::end(m_litX), false);
  std::fill(std::begin(m_litY), std::end(m_litY), false);
}

int CDriveIOMntPage::CancelUpdate() { return m_data->CancelAndWait(); }

// The first read comes with the sheet's next update.
void CDriveIOMntPage::OnSetActive() {
  // The existing comment applies; this only switches the sheet's status display on.
  if (m_pSheet) m_pSheet->ShowStatus(TRUE);
}
