/*
 * Runs the line attribute dialog. Every user choice goes into the LineStyleEdit copy, and ShowEdit
 * then redraws all three controls from that copy, so after each choice the controls show the
 * edit's state. The entry itself is written only by OK, through Commit.
 */
#include "trace/tracelinedlg.h"

#include <wx/colordlg.h>

#include "controls/colorbutton.h"
#include "controls/core/controlsids.h"
#include "controls/linecombobox.h"
#include "dialogs.h"
#include "trace/core/traceids.h"

using namespace trace;

CTraceLineDlg::CTraceLineDlg(wxWindow* parent, stLineStyle* entry) : m_entry(entry), m_edit(entry) {
  m_loaded = platform::ui::LoadDialog(this, parent, kIddTraceLine);
  if (!m_loaded) return;
  m_color = new CColorButton(this, kCtlLineColor);
  m_styles = new CLineComboBox(this, kCtlLineStyleList);
  m_widths = new CLineComboBox(this, kCtlLineWidthList);
  // When any of the three controls cannot take its place in the template, the constructor stops
  // here and ShowModal returns wxID_CANCEL without showing anything.
  m_loaded = platform::ui::AttachControl(this, m_color, kCtlLineColor) &&
             platform::ui::AttachControl(this, m_styles, kCtlLineStyleList) &&
             platform::ui::AttachControl(this, m_widths, kCtlLineWidthList);
  if (!m_loaded) return;
  // Items as high as the dialog's text and two pixels more.
  const int itemHeight = GetCharHeight() + 2;
  m_styles->SetMode(controls::kComboStyles);
  m_styles->SetItemHeight(itemHeight);
  // One item per pen kind, because ShowEdit selects the item by the index StyleItem returns and
  // the list has to cover that range.
  for (int i = 0; i < kLinePenKinds; ++i) m_styles->Append(" ");
  m_widths->SetMode(controls::kComboWidths);
  m_widths->SetPenStyle(0);
  m_widths->SetItemHeight(itemHeight);
  for (int i = 0; i < kLineWidths; ++i) m_widths->Append(" ");
  m_color->Bind(wxEVT_BUTTON, &CTraceLineDlg::OnColorButton, this);
  m_styles->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ChooseStyle(m_styles->GetCurSel()); });
  m_widths->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ChooseWidth(m_widths->GetCurSel()); });
  Bind(wxEVT_BUTTON, &CTraceLineDlg::OnOK, this, wxID_OK);
  ShowEdit();
  Fit();
}

// A dialog that failed to load is never shown, and its callers see it as cancelled.
int CTraceLineDlg::ShowModal() { return m_loaded ? wxDialog::ShowModal() : wxID_CANCEL; }

void CTraceLineDlg::ShowEdit() {
  m_color->SetColor(static_cast<controls::Rgb>(m_edit.Color()));
  m_styles->SetCurSel(m_edit.StyleItem());
  m_widths->SetCurSel(m_edit.WidthItem());
  // The width and its label are enabled only when the edit allows a width.
  m_widths->Enable(m_edit.WidthEnabled());
  if (wxWindow* label = FindWindow(kCtlLineWidthLabel)) label->Enable(m_edit.WidthEnabled());
}

void CTraceLineDlg::ChooseStyle(int item) {
  m_edit.ChooseStyle(item);
  ShowEdit();
}

void CTraceLineDlg::ChooseWidth(int item) {
  m_edit.ChooseWidth(item);
  ShowEdit();
}

void CTraceLineDlg::ChooseColor(int32_t color) {
  m_edit.SetColor(color);
  ShowEdit();
}

void CTraceLineDlg::OnColorButton(wxCommandEvent&) {
  wxColourData data;
  data.SetColour(wxColour(static_cast<unsigned long>(m_edit.Color())));
  wxColourDialog dialog(this, &data);
  if (dialog.ShowModal() == wxID_OK)
    ChooseColor(static_cast<int32_t>(dialog.GetColourData().GetColour().GetRGB()));
}

void CTraceLineDlg::OnOK(wxCommandEvent&) {
  // Without an entry, OK only closes the dialog and the edit is dropped.
  if (m_entry != nullptr) m_edit.Commit(*m_entry);
  EndModal(wxID_OK);
}
