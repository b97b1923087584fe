/*
 * Carries a trace settings page's values between an OthersPageModel and the page's controls.
 * OnInitDialog builds the model with the mode's pre-trigger limit, opens the values from a fresh
 * trace setting and the sheet's work record, and shows them. OnKillActive checks the start date,
 * takes the controls, then checks the start time and the save name. OnOK takes the controls again
 * and commits them with the picked start. The slider and the count edit mirror each other, and
 * m_nameEdited records whether the file name was typed since it was last shown.
 */
#include "trace/traceotherspage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

#include <ctime>

#include "shell/core/messages.h"
#include "shell/core/messageservice.h"
#include "textformat.h"
#include "trace/core/traceids.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestore.h"

using namespace trace;

namespace {

// Seconds since 1970 from the system clock. They are handed to the model on opening and compared
// with the picked start when the page is left.
int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

CTraceOthersPage::CTraceOthersPage(TraceSheetOwner& owner, int templateId, Ids ids)
    : CTraceSheetPage(owner, templateId, kTextOthersTab), m_ids(ids) {}

bool CTraceOthersPage::FindControls() {
  m_sampling = Find<wxChoice>(m_ids.sampling);
  m_slider = Find<wxSlider>(m_ids.slider);
  m_count = Find<wxTextCtrl>(m_ids.count);
  m_option0 = Find<wxRadioButton>(m_ids.option0);
  m_option1 = Find<wxRadioButton>(m_ids.option1);
  m_autoTrace = Find<wxCheckBox>(kCtlAutoTrace);
  m_autoSave = Find<wxCheckBox>(kCtlAutoSave);
  m_date = Find<wxDatePickerCtrl>(kCtlAutoDate);
  m_time = Find<wxTimePickerCtrl>(kCtlAutoTime);
  m_file = Find<wxTextCtrl>(kCtlSaveFile);
  m_gridAxis = Find<wxRadioButton>(kCtlGridAxis);
  // Three controls are only checked for presence: the maximum label is written by id, and the two
  // buttons are bound by id below.
  const bool found = m_sampling && m_slider && m_count && m_option0 && m_option1 && m_autoTrace && m_autoSave &&
                     m_date && m_time && m_file && m_gridAxis && Find<wxStaticText>(kCtlMaxPreTrigger) &&
                     Find<wxButton>(kCtlBrowse) && Find<wxButton>(kCtlGridLineStyle);
  if (!found) return false;
  m_sampling->Clear();
  // The box is refilled, so index i shows the period SamplingMsOfIndex(i) gives and ShowSampling
  // can select by index.
  for (int i = 0; i < kSamplingChoices; ++i) m_sampling->Append(wxString::Format("%d ms", SamplingMsOfIndex(i)));
  m_slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { MoveSlider(m_slider->GetValue()); });
  m_count->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    LeaveCount();
    e.Skip();
  });
  // Any text event sets the flag, including the SetValue that Browse makes, while ShowValues uses
  // ChangeValue and keeps the flag as it was.
  m_file->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_nameEdited = true; });
  m_autoTrace->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAutoTrace(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); }, kCtlBrowse);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditGridLine(); }, kCtlGridLineStyle);
  return true;
}

void CTraceOthersPage::OnInitDialog() {
  CTraceSetting setting;
  m_model = std::make_unique<OthersPageModel>(
      Mode(), OthersPageModel::MaxPreTrigger(Mode(), setting, Owner().SampleCapacity()));
  m_values = m_model->Open(setting, Work(), Now());
  SetText(kCtlMaxPreTrigger, wxString::Format("%d", m_model->Max()));
  // A negative maximum would give an inverted range, so the slider keeps at least the range 0..0.
  m_slider->SetRange(0, std::max(m_model->Max(), 0));
  m_gridAxis->SetValue(true);
  ShowValues();
  EnableGroups();
  m_nameEdited = false;
}

void CTraceOthersPage::ShowSampling() {
  // An index outside the eight choices leaves the box with no selection instead of a wrong period.
  m_sampling->SetSelection(m_values.sampling >= 0 && m_values.sampling < kSamplingChoices ? m_values.sampling
                                                                                          : wxNOT_FOUND);
}

void CTraceOthersPage::ShowValues() {
  ShowSampling();
  m_slider->SetValue(m_values.preTrigger);
  m_count->ChangeValue(wxString::Format("%d", m_values.preTrigger));
  (m_values.option == 1 ? m_option1 : m_option0)->SetValue(true);
  m_autoTrace->SetValue(m_values.autoTrace);
  m_autoSave->SetValue(m_values.autoSave);
  const LocalDateTime start = SecondsToLocal(m_values.start);
  // wxDateTime counts months from 0; for example, a start in March (month 3) is passed as 2.
  const wxDateTime when(static_cast<wxDateTime::wxDateTime_t>(start.day),
                        static_cast<wxDateTime::Month>(start.month - 1), start.year,
                        static_cast<wxDateTime::wxDateTime_t>(start.hour),
                        static_cast<wxDateTime::wxDateTime_t>(start.minute),
                        static_cast<wxDateTime::wxDateTime_t>(start.second));
  m_date->SetValue(when);
  m_time->SetValue(when);
  const bool edited = m_nameEdited;
  m_file->ChangeValue(wxString::FromUTF8(m_values.saveFile));
  m_nameEdited = edited;
}

void CTraceOthersPage::EnableStartGroup(bool on) {
  EnableIds({kCtlAutoDate, kCtlAutoTime, kCtlAutoDateLabel, kCtlAutoTimeLabel}, on);
}

void CTraceOthersPage::EnableSaveGroup(bool on) { EnableIds({kCtlSaveFile, kCtlBrowse, kCtlSaveFileLabel}, on); }

void CTraceOthersPage::MoveSlider(int position) {
  m_slider->SetValue(position);
  m_count->ChangeValue(wxString::Format("%d", position));
}

void CTraceOthersPage::LeaveCount() {
  long count = 0;
  // A count that does not parse or is out of range leaves the slider where it was; the error is
  // shown only when the page is left.
  if (m_count->GetValue().ToLong(&count) && m_model && m_model->PreTriggerAllowed(count))
    m_slider->SetValue(static_cast<int>(count));
}

bool CTraceOthersPage::TakeControls() {
  long count = 0;
  // Blanks around the number are trimmed first. For example, with a maximum of 500, " 120 "
  // passes, while 600 is refused with the range 0 - 500 in the message.
  if (!m_count->GetValue().Trim().Trim(false).ToLong(&count) || !m_model->PreTriggerAllowed(count)) {
    Tell(kTextWholeNumberRange, platform::CheckedFormat(Services().Text(kTextWholeNumberRange), "%d - %d", "dd", 0,
                                                        m_model->Max()));
    m_count->SetFocus();
    m_count->SelectAll();
    return false;
  }
  m_values.preTrigger = static_cast<int>(count);
  m_values.sampling = m_sampling->GetSelection();
  m_values.option = m_option1->GetValue() ? 1 : 0;
  m_values.autoTrace = m_autoTrace->GetValue();
  m_values.autoSave = m_autoSave->GetValue();
  m_values.saveFile = m_file->GetValue().utf8_string();
  return true;
}

LocalDateTime CTraceOthersPage::PickedStart() const {
  const wxDateTime date = m_date->GetValue();
  const wxDateTime time = m_time->GetValue();
  if (!date.IsValid() || !time.IsValid()) return {0, 0, 0, 0, 0, 0};
  return {date.GetYear(), date.GetMonth() + 1, date.GetDay(), time.GetHour(), time.GetMinute(), time.GetSecond()};
}

bool CTraceOthersPage::CheckStartDate() {
  // The date the picker shows now: a start beyond what 32-bit seconds
  // since 1970 hold could not be stored.
  if (StartDateAllowed(PickedStart())) return true;
  MsgBoxId(kTextStartDate, MB_OK | MB_ICONWARNING);
  m_date->SetFocus();
  return false;
}

bool CTraceOthersPage::CheckStartTime() {
  if (!StartArmed()) return true;
  // The picked start must not lie in the past; a start equal to now is accepted.
  if (LocalToSeconds(PickedStart()) >= Now()) return true;
  MsgBoxId(kTextStartPassed, MB_OK);
  m_time->SetFocus();
  return false;
}

bool CTraceOthersPage::CheckSaveName(const std::string& previous) {
  switch (m_model->CheckSaveName(m_values)) {
    case SaveNameCheck::Keep:
      return true;
    case SaveNameCheck::Refuse:
      MsgBoxId(kTextOtherExtension, MB_OK);
      m_file->SetFocus();
      m_file->SelectAll();
      return false;
    case SaveNameCheck::Restore:
      // The model asks for the previous name back, so the typed one is dropped without a message.
      m_values.saveFile = previous;
      return true;
  }
  return true;
}

bool CTraceOthersPage::OnKillActive() {
  if (!m_model) return true;
  // The date is checked before the controls are taken, so a bad date stops the page from being
  // left before any value changes.
  if (!CheckStartDate()) return false;
  const std::string previous = m_values.saveFile;
  if (!TakeControls() || !CheckStartTime()) return false;
  if (AlwaysCheckName() || m_nameEdited) {
    if (!CheckSaveName(previous)) return false;
    if (m_nameEdited) {
      // The edit then shows the name as it was checked, which may be the restored one.
      ShowValues();
      m_nameEdited = false;
    }
  }
  return true;
}

void CTraceOthersPage::OnOK() {
  if (!m_model || !TakeControls()) return;
  m_values.start = LocalToSeconds(PickedStart());
  CTraceSetting setting;
  m_model->Commit(setting, Work(), m_values);
}

void CTraceOthersPage::Browse() {
  FileRequest request;
  request.save = true;
  request.overwritePrompt = true;
  // Without a model, the historical save filter and the "him" extension are used.
  request.filter = ::LangText(m_model ? m_model->BrowseFilterText() : kTextHistSaveFilter);
  request.defaultExt = m_model ? m_model->OwnExtension() : "him";
  request.fileName = m_file->GetValue().utf8_string();
  const std::string path = GetMessageService().ChooseFile(request);
  if (path.empty() || !m_model) return;
  // A chosen file whose name the model refuses is not taken, and the edit keeps its text.
  if (!m_model->BrowsedNameAllowed(path)) {
    MsgBoxId(kTextOtherExtension, MB_OK);
    return;
  }
  m_file->SetValue(wxString::FromUTF8(path));
}

// The grid radio picks which grid record is edited: the axis one when it is checked, otherwise the
// auxiliary one.
void CTraceOthersPage::EditGridLine() { EditLineStyle(m_gridAxis->GetValue() ? kGridRecordAxis : kGridRecordAux); }
