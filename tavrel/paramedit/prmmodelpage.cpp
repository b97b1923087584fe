/*
 * Fills the information page from the document's data set and turns list changes into model
 * changes. RefreshPage caches the set in m_dataSet, writes its fields into the text controls, and
 * rebuilds the region, voltage and capacity lists, keeping each set code's list position. The
 * change handlers compare the user's choice with that position and ask for agreement through
 * AgreedChoice. They then apply the change to the editable set and call TookNewModel, which marks
 * the document and rebuilds its views. The capacity list depends on the selected voltage, so it is
 * always filled after the voltage list.
 */
#include "prmmodelpage.h"

#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <cstring>

#include "dialogs.h"
#include "paramedit/core/paramids.h"
#include "paramedit/core/prmdataset.h"
#include "parvio/errors.h"
#include "parvio/paramfiles.h"
#include "prmeditview.h"
#include "shell/core/appsettings.h"
#include "shell/core/messages.h"
#include "textformat.h"

using namespace paramedit;

wxIMPLEMENT_DYNAMIC_CLASS(CPrmModelPage, CPrmCommentPage);

namespace {
constexpr char kCsvPatternElevator[] = "fnc_vx3t_";
constexpr char kCsvPatternAny[] = "|fnc_*.csv|";

// Copies a fixed-size char field up to its first NUL, or all size bytes when there is none, so a
// field filled to its end without a terminator still gives a bounded string.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
}  // namespace

// The base capacity file is read once here and reused for every model-file lookup this page makes.
CPrmModelPage::CPrmModelPage(CPrmEditView* view) : m_view(view), m_baseCapacityFile(BaseCapacityFile()) {}

CPrmDataSet* CPrmModelPage::DataSet() const { return m_view ? m_view->GetPrmDataSet() : nullptr; }

void CPrmModelPage::SetText(int id, const wxString& text) {
  if (auto* edit = platform::ui::FindControl<wxTextCtrl>(this, id)) edit->ChangeValue(text);
}

wxChoice* CPrmModelPage::List(int id) { return platform::ui::FindControl<wxChoice>(this, id); }

// Empty when the list is missing or has no selection; FillCapacities then gets an empty voltage
// name.
std::string CPrmModelPage::SelectedVoltageName() {
  wxChoice* list = List(kIdInfoVoltage);
  return list && list->GetSelection() != wxNOT_FOUND ? list->GetStringSelection().utf8_string() : std::string();
}

// Rebuilds m_capacities for the given voltage from the shown set's model files, and selects the
// position PositionOfCode gives for the set's capacity code; with no choices the list is left
// empty and unselected.
void CPrmModelPage::FillCapacities(const std::string& voltageName) {
  const stParaSet& set = m_dataSet->Shown();
  m_capacities = CapacityChoices(ModelFilesFor(m_baseCapacityFile, FieldText(set.modelName, sizeof set.modelName)),
                                 voltageName);
  m_capacityPosition = PositionOfCode(m_capacities, set.capacityCode);
  if (wxChoice* list = List(kIdInfoCapacity)) {
    list->Clear();
    for (const ModelChoice& c : m_capacities) list->Append(wxString::FromUTF8(c.name));
    if (!m_capacities.empty()) list->SetSelection(m_capacityPosition);
  }
}

void CPrmModelPage::RefreshPage() {
  // The set is cached here, and the change handlers and OnCommentChanged act on this cached
  // pointer, so they do nothing until a refresh has found a set.
  m_dataSet = DataSet();
  if (!m_dataSet) return;
  const stParaSet& set = m_dataSet->Shown();
  char name[MAX_PATH] = "";
  srvPrd_Para_Ctl_Inf_Rd(&set, name);
  wxString fileName = wxString::FromUTF8(name);
  // The control file name is read into a MAX_PATH buffer; when it comes back empty, the document's
  // readable name is shown instead.
  if (fileName.empty() && m_view && m_view->GetDocument()) fileName = m_view->GetDocument()->GetUserReadableName();
  SetText(kIdInfoFileName, fileName);
  // The set's u97 value is used directly as the region list position, and it is selected only when
  // it falls inside the rebuilt list. For example, with four regions, 3 selects the fourth and 4
  // selects nothing.
  m_regionPosition = set.u97Value;
  const ModelFiles files = ModelFilesFor(m_baseCapacityFile, FieldText(set.modelName, sizeof set.modelName));
  SetText(kIdInfoDriveType, wxString::FromUTF8(DriveTypeName(files, DriveKindOf(set))));

  if (wxChoice* regions = List(kIdInfoRegion)) {
    regions->Clear();
    for (const std::string& region : RegionNames(set)) regions->Append(wxString::FromUTF8(region));
    if (m_regionPosition >= 0 && m_regionPosition < static_cast<int>(regions->GetCount()))
      regions->SetSelection(m_regionPosition);
  }
  // Voltages are filled before capacities because FillCapacities reads the voltage now selected in
  // this list.
  m_voltages = VoltageChoices(files);
  m_voltagePosition = PositionOfCode(m_voltages, set.voltageCode);
  if (wxChoice* voltages = List(kIdInfoVoltage)) {
    voltages->Clear();
    for (const ModelChoice& v : m_voltages) voltages->Append(wxString::FromUTF8(v.name));
    if (!m_voltages.empty()) voltages->SetSelection(m_voltagePosition);
  }
  FillCapacities(SelectedVoltageName());

  SetText(kIdInfoStamp, wxString::FromUTF8(FieldText(set.stamp, sizeof set.stamp)));
  SetText(kIdInfoDefinitionFile,
          wxFileName(wxString::FromUTF8(FieldText(set.definitionPath, sizeof set.definitionPath))).GetFullName());
  SetText(kIdInfoDefinitionName, wxString::FromUTF8(FieldText(set.definitionFileName, sizeof set.definitionFileName)));
  ShowComment(wxString::FromUTF8(m_dataSet->GetFileComment()));
}

void CPrmModelPage::OnCommentChanged() {
  // Comment edits are dropped before the page is initialised or while no set is cached; otherwise
  // the set takes the comment and the document is only marked, without rebuilding the views.
  if (!IsInitialised() || !m_dataSet) return;
  m_dataSet->SetFileComment(TakeComment().utf8_string());
  MarkModified();
}

// A selection equal to current, negative, or at or past count returns -1 without asking. For
// example, with current 1 and count 3, choosing 2 asks the question, and Cancel puts the list back
// at 1.
int CPrmModelPage::AgreedChoice(int listId, int current, int count, uint32_t question) {
  wxChoice* list = List(listId);
  if (!list || !m_dataSet) return -1;
  const int chosen = list->GetSelection();
  if (count < 0) count = static_cast<int>(list->GetCount());
  if (chosen == current || chosen < 0 || chosen >= count) return -1;
  if (MsgBoxId(question, MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
    list->SetSelection(current);
    return -1;
  }
  return chosen;
}

void CPrmModelPage::OnRegionChanged() {
  // Regions pass -1, so the list's own count bounds the choice; there is no kept vector of regions
  // to index.
  const int chosen = AgreedChoice(kIdInfoRegion, m_regionPosition, -1, kTxtRegionQuestion);
  if (chosen < 0) return;
  ApplyRegion(m_dataSet->Set(), chosen);
  m_regionPosition = chosen;
  TookNewModel();
  // A full refresh follows because the voltage and capacity lists are rebuilt from the changed
  // set.
  RefreshPage();
}

void CPrmModelPage::OnVoltageChanged() {
  const int chosen =
      AgreedChoice(kIdInfoVoltage, m_voltagePosition, static_cast<int>(m_voltages.size()), kTxtVoltageQuestion);
  if (chosen < 0) return;
  stParaSet& set = m_dataSet->Set();
  const std::string voltageName = m_voltages[chosen].name;
  int capacityCode = set.capacityCode;
  const std::vector<ModelChoice> capacities =
      CapacityChoices(ModelFilesFor(m_baseCapacityFile, FieldText(set.modelName, sizeof set.modelName)), voltageName);
  // The set's capacity code is kept when the new voltage offers it. Otherwise the capacity list is
  // refilled for that voltage, and the code at its selected position is applied together with the
  // voltage.
  bool listed = false;
  for (const ModelChoice& c : capacities) listed = listed || c.code == capacityCode;
  if (!listed) {
    FillCapacities(voltageName);
    if (!m_capacities.empty()) capacityCode = m_capacities[m_capacityPosition].code;
  }
  // A nonzero result shows the refusal and puts the list back, leaving m_voltagePosition and the
  // set's codes as they were.
  if (ApplyVoltage(set, m_voltages[chosen].code, capacityCode) != 0) {
    InfoBoxId(kTxtVoltageRefused);
    List(kIdInfoVoltage)->SetSelection(m_voltagePosition);
    return;
  }
  m_voltagePosition = chosen;
  TookNewModel();
  // The capacity list is refilled so that it matches the voltage just applied.
  FillCapacities(voltageName);
}

void CPrmModelPage::OnCapacityChanged() {
  const int chosen =
      AgreedChoice(kIdInfoCapacity, m_capacityPosition, static_cast<int>(m_capacities.size()), kTxtCapacityQuestion);
  if (chosen < 0) return;
  if (ApplyCapacity(m_dataSet->Set(), m_capacities[chosen].code) != 0) {
    InfoBoxId(kTxtCapacityRefused);
    List(kIdInfoCapacity)->SetSelection(m_capacityPosition);
    return;
  }
  m_capacityPosition = chosen;
  TookNewModel();
}

void CPrmModelPage::OnReadCsvDefinition() {
  if (!m_dataSet) return;
  FileRequest request;
  // For a set of type kParaSetTypeRavo, the pattern is kCsvPatternElevator followed by *.csv;
  // otherwise it is kCsvPatternAny. Both end in '|', and one trailing separator is trimmed below.
  request.filter = LangText(kTxtCsvDefinitionFilter) +
                   (m_dataSet->Set().setType == kParaSetTypeRavo ? std::string("|") + kCsvPatternElevator + "*.csv|"
                                                                  : std::string(kCsvPatternAny));
  if (!request.filter.empty() && request.filter.back() == '|') request.filter.pop_back();
  request.folder = GetExeFolder();
  request.defaultExt = "csv";
  const std::string path = GetMessageService().ChooseFile(request);
  // An empty path means nothing was chosen, and the set stays as it was.
  if (!path.empty()) RebuildFrom(path);
}

int CPrmModelPage::RebuildFrom(const std::string& chosen) {
  // RebuildFrom can be called without an earlier refresh, so it looks up the set itself.
  if (!m_dataSet) m_dataSet = DataSet();
  if (!m_dataSet) return -1;
  const std::string folder = GetExeFolder();
  const std::string path = DefinitionOpeningFinds(chosen, folder);
  // An empty path means the chosen file cannot be found from the program folder. The warning names
  // both, and kPrdOpenError returns before the set is touched.
  if (path.empty()) {
    MsgBoxIdText(kTxtRebuildDefinitionElsewhere,
                 platform::CheckedFormat(LangText(kTxtRebuildDefinitionElsewhere),
                                         "The definition file \"%s\" is not in the program folder (%s), nor is "
                                         "the same file there under its name.",
                                         "ss", chosen.c_str(), folder.c_str()),
                 MB_OK | MB_ICONWARNING);
    return kPrdOpenError;
  }
  // A refusal shows the voltage-refused text, and any other nonzero status shows the error box.
  // Only a nonzero status returns early; a refusal with status 0 carries on to mark and refresh.
  const RebuildResult result = RebuildFromDefinition(*m_dataSet, path, m_regionPosition);
  if (result.refused) InfoBoxId(kTxtVoltageRefused);
  else if (result.status != 0) ErrorBox(result.status);
  if (result.status != 0) return result.status;
  TookNewModel();
  RefreshPage();
  // Codes the rebuild held are reported only after the refreshed page shows the new set.
  if (!result.heldCodes.empty())
    MsgBoxIdText(kTxtRebuildHeldValues,
                 platform::CheckedFormat(LangText(kTxtRebuildHeldValues), "%s", "s", result.heldCodes.c_str()),
                 MB_OK | MB_ICONINFORMATION);
  return 0;
}

// A re-targeted or rebuilt set is a change the file does not hold yet: Save
// offers itself, and the close asks before the change is lost.
void CPrmModelPage::MarkModified() {
  if (CPrmEditDoc* doc = m_view ? m_view->GetPrmDocument() : nullptr) doc->Modify(true);
}

void CPrmModelPage::TookNewModel() {
  MarkModified();
  // The codes whose display follows the capacity and F03 take the new
  // setting's, and the table shows it at once; after a rebuild the codes
  // may sit on other rows, and the user lists name them by their new lines:
  // the table's rows and views are built again.
  if (CPrmEditDoc* doc = m_view ? m_view->GetPrmDocument() : nullptr) {
    CPrmUpdateHint whole(0);
    doc->UpdateAllViews(nullptr, &whole);
  }
}
