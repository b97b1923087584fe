/*
 * Base of the sheet's pages: Create loads the template panel, looks up the controls and keeps the
 * outcome in m_loaded. The helpers act on controls by id and skip missing ones, and Work reaches
 * the working wave settings of the owner's mode.
 */
#include "trace/tracesheetpage.h"

#include "shell/core/messages.h"
#include "trace/core/tracestore.h"
#include "trace/tracelinedlg.h"

CTraceSheetPage::CTraceSheetPage(trace::TraceSheetOwner& owner, int templateId, uint32_t captionText)
    : m_owner(owner), m_template(templateId), m_caption(captionText) {}

bool CTraceSheetPage::Create(wxWindow* parent) {
  // FindControls runs only once the panel has loaded.
  m_loaded = platform::ui::LoadPanel(this, parent, m_template) && FindControls();
  return m_loaded;
}

trace::stWaveSetting& CTraceSheetPage::Work() { return *trace::GetTraceChTable(Mode()); }

void CTraceSheetPage::EnableIds(std::initializer_list<int> ids, bool on) {
  for (int id : ids) EnableId(id, on);
}

void CTraceSheetPage::EnableId(int id, bool on) {
  if (wxWindow* control = FindWindow(id)) control->Enable(on);
}

void CTraceSheetPage::SetText(int id, const wxString& text) {
  if (wxWindow* control = FindWindow(id)) control->SetLabel(text);
}

wxString CTraceSheetPage::LangText(uint32_t id) const { return wxString::FromUTF8(::LangText(id)); }

void CTraceSheetPage::EditLineStyle(int entry) {
  // An out-of-range entry opens no dialog.
  if (entry < 0 || entry >= trace::kLineStyles) return;
  CTraceLineDlg dialog(this, &m_owner.LineStyles()[entry]);
  dialog.ShowModal();
}
