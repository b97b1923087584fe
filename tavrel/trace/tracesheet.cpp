/*
 * Builds the modal trace settings dialog as a notebook of pages and calls their hooks in a fixed
 * order. Pages take indexes in creation order: composition, the analog slots, the digital slots,
 * the summary, then the real-time or historical others page. A page whose Create fails stays in
 * m_pages without a tab and makes m_loaded false, so Run shows nothing. Begin clears every page's
 * initialised flag, and Activate sets it again the first time the page is shown.
 */
#include "trace/tracesheet.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "shell/core/messages.h"
#include "trace/core/sheetapply.h"
#include "trace/core/traceids.h"
#include "trace/htmothers.h"
#include "trace/rtmothers.h"
#include "trace/tracechanalogdetails.h"
#include "trace/tracechcomposition.h"
#include "trace/tracechdigitaldetails.h"
#include "trace/tracechsetcnf.h"

CTraceSheet::CTraceSheet(wxWindow* parent, trace::TraceSheetOwner& owner) : m_owner(owner) {
  const bool realTime = trace::IsRealTime(owner.Mode());
  Create(parent, wxID_ANY, wxString::FromUTF8(LangText(realTime ? trace::kTextRealSheet : trace::kTextHistSheet)),
         wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
  m_book = new wxNotebook(this, wxID_ANY);
  AddPage(new CTraceChComposition(owner));
  for (int slot = 0; slot < trace::kAnalogCount; ++slot) AddPage(new CTraceChAnalogDetails(owner, slot));
  for (int slot = trace::kAnalogCount; slot < trace::kSlotCount; ++slot)
    AddPage(new CTraceChDigitalDetails(owner, slot));
  AddPage(new CTraceChSetCnf(owner));
  if (realTime)
    AddPage(new CRtmOthers(owner));
  else
    AddPage(new CHtmOthers(owner));
  m_loaded = true;
  // m_loaded ends true only if every page loaded; it is checked once all pages have been added.
  for (CTraceSheetPage* page : m_pages) m_loaded = m_loaded && page->IsLoaded();

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_book, 1, wxEXPAND | wxALL, 8);
  sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  SetSizerAndFit(sizer);
  m_book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CTraceSheet::OnPageChanging, this);
  m_book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CTraceSheet::OnPageChanged, this);
  // The handler does not skip the event, so OK closes the dialog only through the EndModal in
  // Accept, which can refuse.
  Bind(wxEVT_BUTTON, &CTraceSheet::OnOK, this, wxID_OK);
}

void CTraceSheet::AddPage(CTraceSheetPage* page) {
  if (page->Create(m_book)) m_book->AddPage(page, page->Caption());
  m_pages.push_back(page);
}

void CTraceSheet::Begin() {
  trace::BeginSettingsEdit(m_owner.Mode());
  for (CTraceSheetPage* page : m_pages) page->m_initialised = false;
  m_switching = true;
  // m_switching keeps the notebook's change events, should any come, from running Leave or
  // Activate a second time; page 0 is then activated explicitly.
  m_book->ChangeSelection(0);
  m_switching = false;
  Activate(0);
}

bool CTraceSheet::Run(bool samplesHeld) {
  if (!m_loaded) return false;
  Begin();
  const bool accepted = ShowModal() == wxID_OK;
  return trace::EndSettingsEdit(m_owner.Mode(), accepted, samplesHeld);
}

void CTraceSheet::Activate(int index) {
  if (index < 0 || index >= PageCount()) return;
  CTraceSheetPage* page = Page(index);
  if (!page->m_initialised) {
    page->m_initialised = true;
    page->OnInitDialog();
  }
  page->OnSetActive();
  platform::ui::FitListBoxes(page);
}

bool CTraceSheet::Leave(int index) {
  // An invalid index never blocks a switch, nor does a page not yet initialised in this run;
  // GetSelection gives such an index, -1, when the notebook has no selection.
  if (index < 0 || index >= PageCount() || !Page(index)->m_initialised) return true;
  return Page(index)->OnKillActive();
}

int CTraceSheet::CurrentPage() const { return m_book->GetSelection(); }

bool CTraceSheet::SelectPage(int index) {
  const int current = CurrentPage();
  if (index == current) return true;
  if (!Leave(current)) return false;
  m_switching = true;
  m_book->ChangeSelection(static_cast<size_t>(index));
  m_switching = false;
  Activate(index);
  return true;
}

void CTraceSheet::OnPageChanging(wxBookCtrlEvent& event) {
  const int current = event.GetOldSelection();
  // A refused leave vetoes the tab click, so the user stays on the page.
  if (!m_switching && !Leave(current)) event.Veto();
}

void CTraceSheet::OnPageChanged(wxBookCtrlEvent& event) {
  if (!m_switching) Activate(event.GetSelection());
}

bool CTraceSheet::OkAllowed() const { return trace::SettingsEditAcceptable(m_owner.Mode(), m_owner.HasStationLink()); }

bool CTraceSheet::Accept() {
  // The trace may have started while the sheet was open.
  if (!OkAllowed()) {
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->Disable();
    return false;
  }
  // The current page validates before any page stores its values; a refusal stores nothing and
  // keeps the sheet open.
  if (!Leave(CurrentPage())) return false;
  for (CTraceSheetPage* page : m_pages)
    if (page->m_initialised) page->OnOK();
  EndModal(wxID_OK);
  return true;
}

void CTraceSheet::OnOK(wxCommandEvent&) { Accept(); }
