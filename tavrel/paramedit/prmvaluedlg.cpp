/*
 * Edits one entry's value in a modal dialog. The constructor loads the dialog, attaches a spin
 * control, and reads the entry's value, display text and name; TransferDataToWindow shows them and
 * selects the value text. Each spin click steps the value through StepValue, starting from the
 * text as currently typed. OK ends the dialog only when DialogValue accepts the text, leaving the
 * result in m_value and m_text. The entry is looked up by index in the data set each time it is
 * needed.
 */
#include "prmvaluedlg.h"

#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "controls/numspinctrl.h"
#include "dialogs.h"
#include "paramedit/core/paramids.h"
#include "paramedit/core/prmdataset.h"
#include "shell/core/messages.h"
#include "wxresources.h"

using namespace paramedit;

wxBEGIN_EVENT_TABLE(CPrmValueDlg, wxDialog)
  EVT_BUTTON(wxID_OK, CPrmValueDlg::OnOK)
wxEND_EVENT_TABLE()

namespace {
// The spin only tells the direction: it runs over a range of three
// positions and is put back to the middle after every step.
constexpr double kSpinLow = -1.0;
constexpr double kSpinHigh = 1.0;
}  // namespace

CPrmValueDlg::CPrmValueDlg(wxWindow* parent, CPrmDataSet* dataSet, int entry, CPrmEditDoc* document)
    : m_pDataSet(dataSet), m_entry(entry), m_pDocument(document) {
  using platform::ui::FindControl;
  // A failed load leaves m_loaded false, so ShowModal returns wxID_CANCEL without showing
  // anything.
  if (!platform::ui::LoadDialog(this, parent, kDlgValue)) return;
  m_spin = new CNumSpinCtrl(this, kIdValueSpin);
  // All three controls and the entry must be found; an index the set has no entry for leaves the
  // dialog unloaded.
  m_loaded = platform::ui::AttachControl(this, m_spin, kIdValueSpin) &&
             (m_edit = FindControl<wxTextCtrl>(this, kIdValueText)) != nullptr &&
             (m_nameEdit = FindControl<wxTextCtrl>(this, kIdValueName)) != nullptr && Entry() != nullptr;
  if (!m_loaded) return;
  m_spin->SetRange(kSpinLow, kSpinHigh, 1.0);
  m_spin->SetValue(0.0);
  // The position at value 0 is kept as the middle that OnSpin measures each click against.
  m_spinMiddle = m_spin->GetPos();
  m_spin->Bind(wxEVT_SPIN, &CPrmValueDlg::OnSpin, this);
  const stParaEntry& e = *Entry();
  m_value = e.value;
  m_text = wxString::FromUTF8(DisplayText(e, e.value, BasisOf(m_pDataSet->Set())));
  m_name = wxString::FromUTF8(std::string(e.name, strnlen(e.name, sizeof e.name)));
}

const stParaEntry* CPrmValueDlg::Entry() const { return m_pDataSet ? m_pDataSet->GetEntry(m_entry) : nullptr; }

int CPrmValueDlg::ShowModal() {
  if (!m_loaded) return wxID_CANCEL;
  return wxDialog::ShowModal();
}

bool CPrmValueDlg::TransferDataToWindow() {
  if (!m_loaded) return false;
  m_edit->ChangeValue(m_text);
  m_nameEdit->ChangeValue(m_name);
  m_edit->SetFocus();
  m_edit->SelectAll();
  return true;
}

void CPrmValueDlg::Step(int delta) {
  const stParaEntry* e = Entry();
  if (!e || delta == 0) return;
  // The basis is read for every step: the set's F03, u97 and u98 may have
  // changed while the dialog was open.
  const SpinStep step = StepValue(*e, m_value, m_edit->GetValue().utf8_string(), delta > 0, BasisOf(m_pDataSet->Set()));
  // The beep follows StepValue's answer, even when the value does not change.
  if (step.beep) GetMessageService().Beep();
  if (!step.changed) return;
  m_value = step.value;
  m_text = wxString::FromUTF8(step.text);
  m_edit->ChangeValue(m_text);
}

void CPrmValueDlg::OnSpin(wxSpinEvent& event) {
  // A click up from the middle gives delta 1 and a click down gives -1. Resetting to 0 before
  // stepping keeps the spin able to move either way on the next click.
  const int delta = event.GetPosition() - m_spinMiddle;
  m_spin->SetValue(0.0);
  Step(delta);
}

void CPrmValueDlg::OnOK(wxCommandEvent&) {
  const stParaEntry* e = Entry();
  if (!e) return;
  const EnteredValue entered = DialogValue(*e, m_edit->GetValue().utf8_string(), BasisOf(m_pDataSet->Set()));
  // A refused text keeps the dialog open with the text selected for retyping; m_value and m_text
  // change only on acceptance.
  if (!entered.accepted) {
    MsgBoxId(kTxtDialogValueRefused, MB_OK | MB_ICONWARNING);
    m_edit->SetFocus();
    m_edit->SelectAll();
    return;
  }
  m_value = entered.value;
  m_text = wxString::FromUTF8(DisplayText(*e, m_value, BasisOf(m_pDataSet->Set())));
  EndModal(wxID_OK);
}
