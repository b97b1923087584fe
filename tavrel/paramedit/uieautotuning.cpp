/*
 * Runs a drive's auto-tuning from a parameter page and takes what it found into the open document.
 * CreatePage builds the controls and loads the settings for the page's kind and the first motor;
 * showing the page, choosing a motor or changing the station reads the drive through
 * ReadDriveState and fills the grid, the item fields and the frequency through ShowDriveValues.
 * OnStart checks the link choice and the drive, writes the command word, rereads the drive to
 * capture the before values in m_before and starts the timer. Each PollStatus reads the status and
 * frequency; when the status is 0, EndOfTuning reads the tuned codes and hands the changed ones to
 * the document. The request positions in m_request, m_before and m_driveBasis are shared by these
 * steps, and m_tuningState tells whether a tuning is running.
 */
#include "uieautotuning.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "dialogs.h"
#include "flexgrid.h"
#include "paramedit/core/drivechecks.h"
#include "paramedit/core/newfncdata.h"
#include "paramedit/core/paramids.h"
#include "paramedit/core/prmdataset.h"
#include "paramedit/core/valuetext.h"
#include "parvio/connectedset.h"
#include "parvio/funcnames.h"
#include "parvio/singleaccess.h"
#include "prmeditdoc.h"
#include "prmeditview.h"
#include "shell/core/appstate.h"
#include "shell/core/messages.h"
#include "uiesheet.h"
#include "textformat.h"
#include "wholenumber.h"

using namespace paramedit;

wxIMPLEMENT_DYNAMIC_CLASS(CUieAutoTuning, CUieScalablePage);

namespace {
// Number and group with which OnStart reads y99, the word CheckLinkChoice weighs the chosen link
// against.
constexpr unsigned char kCodeY99 = 99, kGroupY = 14;
// The drive kind is the top four bits of u96: for a word 0x3A05, (0x3A05 >> 12) & 0xF gives 3.
constexpr int kDriveKindShift = 12;
// Shown in the before column for a tuning code whose entry the document's set does not hold.
constexpr char kNoDocumentValue[] = "---";
constexpr int kAlarmNumberMask = 0xFF;  // the alarm code's high byte counts the alarms

// Typed lookup of a control by id; every caller tests the result for null.
template <class T>
T* Find(wxWindow* page, int id) {
  return platform::ui::FindControl<T>(page, id);
}
}  // namespace

// The caption id is kept until CreatePage hands it to Create; every use of m_view tests it for
// null, so a page without a view reads and shows nothing.
CUieAutoTuning::CUieAutoTuning(int kind, int captionId, CPrmEditView* view) : m_view(view), m_kind(kind) {
  m_captionIdForCreate = captionId;
}

// The timer stops first, so that no poll arrives while the page is torn down.
CUieAutoTuning::~CUieAutoTuning() {
  m_timer.Stop();
  // A tuning that still runs when the window closes is stopped in the drive.
  if (m_tuningState != 0 && m_motor.commandCode.size() >= 2) {
    if (!WriteCode(m_motor.commandCode, 0, 0)) InfoBoxId(kTxtTuningCommFailed);
    // One read of the status code follows the stop write.
    RequestList status;
    status.Add(m_settings.status.code);
    ReadRequestList(status, Station());
  }
}

// Fails when the template, the grid, either list or the frequency edit cannot be set up; the
// handlers are bound before the settings fill the lists, and the grid is set up last.
bool CUieAutoTuning::CreatePage(wxWindow* parent) {
  if (!Create(parent, kTplAutoTuning, m_captionIdForCreate)) return false;
  m_motorList = Find<wxChoice>(this, kIdTuningMotorList);
  m_modeList = Find<wxChoice>(this, kIdTuningModeList);
  m_frequency = Find<wxTextCtrl>(this, kIdTuningFrequency);
  m_grid = new platform::ui::FlexGrid(this, kIdTuningGrid);
  if (!platform::ui::AttachControl(this, m_grid, kIdTuningGrid) || !m_motorList || !m_modeList || !m_frequency)
    return false;
  // Needs m_frequency, so it runs only after the controls are found.
  KeepEditsOneLineHigh();
  m_timer.SetOwner(this, kTimerTuning);
  Bind(wxEVT_TIMER, &CUieAutoTuning::OnTimer, this, kTimerTuning);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); }, kIdTuningStart);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStop(); }, kIdTuningStop);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { WriteFrequency(); }, kIdTuningWriteFrequency);
  // Index 0 of the mode list stands for no mode (OnStart refuses it), so the two labels are
  // enabled only for a real mode.
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    const bool chosen = m_modeList->GetSelection() > 0;
    if (auto* w = FindWindow(kIdTuningMotorLabel)) w->Enable(chosen);
    if (auto* w = FindWindow(kIdTuningModeLabel)) w->Enable(chosen);
  }, kIdTuningModeList);
  // SelectMotor ignores no selection (-1) and the motor already chosen.
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SelectMotor(m_motorList->GetSelection()); }, kIdTuningMotorList);
  Bind(wxEVT_SHOW, &CUieAutoTuning::OnShowPage, this);
  // Skip lets the grid handle its own size; the column sizing is deferred until the size event has
  // been handled.
  m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    CallAfter([this] { SizeColumns(); });
  });

  // Without a view or a data set the set type is 0.
  CPrmDataSet* data = m_view ? m_view->GetPrmDataSet() : nullptr;
  m_setType = data ? data->Set().setType : 0;
  m_settings = LoadTuningSettings(m_kind, m_setType);
  if (auto* caption = FindWindow(kIdTuningModeCaption)) caption->SetLabel(wxString::FromUTF8(m_settings.modeCaption));
  if (auto* caption = FindWindow(kIdTuningParamCaption)) caption->SetLabel(wxString::FromUTF8(m_settings.paramCaption));
  // Every window with an id from the first item value up to, not including, the parameter caption
  // starts with an empty label.
  for (int id = kIdTuningItemValue; id < kIdTuningParamCaption; ++id)
    if (auto* w = FindWindow(id)) w->SetLabel(wxEmptyString);
  for (const std::string& text : m_settings.modeChoices) m_modeList->Append(wxString::FromUTF8(text));
  if (!m_settings.modeChoices.empty()) m_modeList->SetSelection(0);
  for (const std::string& text : m_settings.motorNames) m_motorList->Append(wxString::FromUTF8(text));
  if (!m_settings.motorNames.empty()) m_motorList->SetSelection(0);
  // Matches selection 0, so a choice event for the first motor loads nothing again.
  m_selectedMotor = 0;
  LoadMotor();
  // The same rule as the mode-list handler, for the initial selection.
  for (int id : {kIdTuningMotorLabel, kIdTuningModeLabel})
    if (auto* w = FindWindow(id)) w->Enable(m_modeList->GetSelection() > 0);

  m_grid->SetBackColorBkg(g_menuColor);
  m_grid->SetFixedCols(1);
  m_grid->SetFixedRows(1);
  m_grid->SetCols(kTuningGridCols);
  m_grid->SetRows(1);
  // Redraw is off while the header is built and back on before the columns are sized.
  m_grid->SetRedraw(false);
  // Header texts come from consecutive language ids: column 1 takes kTxtTuningName, column 3 takes
  // kTxtTuningName + 2.
  for (int col = 1; col < kTuningGridCols; ++col)
    m_grid->SetTextMatrix(0, col, LangText(kTxtTuningName + col - 1));
  m_grid->SetColHidden(0, true);
  // Columns 2 and 3 hold the before and after values and are right-aligned.
  m_grid->SetColAlignment(2, platform::ui::ColAlign::kRight);
  m_grid->SetColAlignment(3, platform::ui::ColAlign::kRight);
  m_grid->SetRedraw(true);
  SizeColumns();
  // With the normal radio chosen, RadioValue gives 0 until a link radio is chosen.
  if (auto* radio = Find<wxRadioButton>(this, kIdTuningRadioNormal)) radio->SetValue(true);
  // Start the page with Start enabled and Stop disabled.
  SetRunning(false);
  return true;
}

void CUieAutoTuning::KeepEditsOneLineHigh() {
  // The toolkit's preferred height of these edits grows with the height
  // they were last given, so every layout would make them taller; their
  // height stays the one a single line takes when the page is made.
  std::vector<wxWindow*> edits{m_frequency};
  // Slots the template lacks give null and are skipped below.
  for (int i = 0; i < kTuningItemsMax; ++i) edits.push_back(FindWindow(kIdTuningItemValue + i));
  for (wxWindow* edit : edits)
    if (edit) edit->SetMinSize({edit->GetMinSize().GetWidth(), edit->GetBestSize().GetHeight()});
}

// When no data set is open, the drive's basis stands for the set's too; the optional value
// receives the number behind the text.
std::string CUieAutoTuning::Text(uint8_t attribute, uint16_t raw, double* value) const {
  const CPrmDataSet* data = m_view ? m_view->GetPrmDataSet() : nullptr;
  return DriveFigureText(attribute, raw, m_driveBasis, data ? BasisOf(data->Set()) : m_driveBasis, value);
}

// The basis starts as the set's, and only F03 and u98 are then replaced by the drive's own words.
void CUieAutoTuning::TakeDriveBasis(int f03Position, int u98Position) {
  const CPrmDataSet* data = m_view ? m_view->GetPrmDataSet() : nullptr;
  const stParaSet* set = data ? &data->Set() : nullptr;
  if (set) m_driveBasis = BasisOf(*set);
  // The drive's words of these two stand for themselves: decoded alone.
  auto decode = [&](const char* name, int position, double& out) {
    // A code left out of the read (negative position) or a word the read did not mark valid keeps
    // the set's value.
    if (position < 0 || (m_request.statuses[position] & kTuningValueValid) == 0) return;
    // srvPrd_Func_Get gives a 1-based entry index, so only a positive one selects entries[index -
    // 1]; otherwise attribute 0 is used.
    const int index = set ? srvPrd_Func_Get(set, name) : -1;
    const uint8_t attribute = index > 0 ? static_cast<uint8_t>(set->entries[index - 1].attribute & 0xFF) : 0;
    DisplayText(attribute, static_cast<uint16_t>(m_request.Value(position)), &out);
  };
  decode("F03", f03Position, m_driveBasis.f03);
  decode("u98", u98Position, m_driveBasis.u98);
}

void CUieAutoTuning::SizeColumns() {
  // A size event can arrive before CreatePage has set the columns; nothing is sized then.
  if (!m_grid || m_grid->GetCols() < kTuningGridCols) return;
  // Column 0 is the grid's fixed column (hidden); the others are the
  // control's own columns 0 to 2, sized in pixels.
  const std::vector<int> widths = TuningColumnWidths(m_grid->GetClientSize().GetWidth() - m_grid->GetRowLabelSize());
  for (size_t i = 0; i < widths.size(); ++i) m_grid->wxGrid::SetColSize(static_cast<int>(i), widths[i]);
}

// The motor's codes are taken for the page's kind and the chosen motor, then matched with the
// set's entries when a set is open.
void CUieAutoTuning::LoadMotor() {
  m_motor = LoadMotorSettings(m_kind, m_selectedMotor);
  if (CPrmDataSet* data = m_view ? m_view->GetPrmDataSet() : nullptr)
    LookUpEntries(data->Set(), m_settings, m_motor);
}

// Gives 0 when there is no view or sheet, or when the sheet's connection information cannot be
// read.
int CUieAutoTuning::Station() const {
  CUieSheet* sheet = m_view ? m_view->GetSheet() : nullptr;
  if (!sheet) return 0;
  stConnectedSet record{};
  if (sheet->GetConnectionData().getInformation(sheet->GetSelectedConnection(), &record) != 0) return 0;
  return record.stationNo;
}

// The steps run in order (set lookup, station, drive kind, forms, one read of all codes, basis);
// the first that fails shows its message and gives false.
bool CUieAutoTuning::ReadDriveState() {
  // The document may have read its set after the page was made, or read
  // another set since: its entries are looked up at every read.
  if (CPrmDataSet* data = m_view ? m_view->GetPrmDataSet() : nullptr) {
    m_setType = data->Set().setType;
    LookUpEntries(data->Set(), m_settings, m_motor);
  }
  const int station = Station();
  int16_t value = 0, reply = 0;
  if (station <= 0 || srvPrd_Para_OneFuncComRd(static_cast<int16_t>(station), kCodeU96, kGroupU, &value, &reply) != 0) {
    InfoBoxId(kTxtTuningNoAnswer, MB_ICONWARNING);
    return false;
  }
  // Only the elevator drive kind is accepted below.
  m_driveKind = (static_cast<uint16_t>(value) >> kDriveKindShift) & 0xF;
  if (m_driveKind != kDriveKindElevator) {
    // A set type of -1 chooses the not-elevator text; any other set type chooses the kind-differs
    // text.
    InfoBoxId(m_setType == -1 ? kTxtTuningNotElevator : kTxtTuningKindDiffers, MB_ICONWARNING);
    return false;
  }
  TakeFormsFromDrivesDefinition(station);
  // A fresh list, so that positions from an earlier read do not linger; each code stores its
  // position in it for ShowDriveValues and TakeDriveBasis.
  m_request = RequestList{};
  for (TuningCode& item : m_motor.items) item.requestPosition = m_request.Add(item.code);
  m_settings.frequency.requestPosition = m_request.Add(m_settings.frequency.code);
  for (TuningCode& code : m_motor.tuningCodes) code.requestPosition = m_request.Add(code.code);
  // The drive scales its words by its own F03 and u98.
  const int f03 = m_request.Add("F03"), u98 = m_request.Add("u98");
  // Without an answer the basis is not taken and the page keeps what it showed.
  if (!ReadRequestList(m_request, station)) {
    InfoBoxId(kTxtTuningCommFailed);
    return false;
  }
  TakeDriveBasis(f03, u98);
  return true;
}

// Runs only when some code of the motor lacks its entry; the definition is freed by DeleteParaSet
// on every path, and only a read with status 0 lends its forms.
void CUieAutoTuning::TakeFormsFromDrivesDefinition(int station) {
  if (!LacksAnyCode(m_motor)) return;
  std::unique_ptr<stParaSet, void (*)(stParaSet*)> definition(NewParaSet(), DeleteParaSet);
  // Without the drive's definition the word shows as it is.
  if (definition && ReadDriveDefinition(station, *definition, kParaSetTypeRavo).status == 0)
    TakeFormsTheSetLacks(*definition, m_motor);
}

// A listed item is shown as a list text: its 1-based place among the motor's items and its value
// truncated toward zero, so the third item at 2.7 gives ItemListText(section, 3, 2); the item must
// be an element of m_motor.items.
std::string CUieAutoTuning::ItemText(const TuningCode& item, uint16_t raw, const std::string& section) {
  double value = 0;
  const std::string text = Text(item.attribute, raw, &value);
  if (!item.listed) return text;
  return ItemListText(section, static_cast<int>(&item - m_motor.items.data()) + 1, static_cast<int>(std::trunc(value)));
}

void CUieAutoTuning::ShowDriveValues() {
  // One grid row per tuning code, below the header row.
  const int rows = static_cast<int>(m_motor.tuningCodes.size());
  m_grid->SetRedraw(false);
  m_grid->SetRows(rows + 1);
  // m_before holds one raw word per tuning code; a code left out of the read keeps 0 and gets no
  // value text.
  m_before.assign(rows, 0);
  for (int i = 0; i < rows; ++i) {
    const TuningCode& code = m_motor.tuningCodes[i];
    m_grid->SetTextMatrix(i + 1, 1, wxString::FromUTF8(code.name));
    if (code.requestPosition < 0) continue;
    m_before[i] = static_cast<uint16_t>(m_request.Value(code.requestPosition));
    m_grid->SetTextMatrix(i + 1, 2, wxString::FromUTF8(Text(code.attribute, m_before[i])));
  }
  m_grid->SetRedraw(true);
  SetStatusText(wxEmptyString);
  // The page has kTuningItemsMax fixed item slots; a slot past the motor's items gets empty texts.
  for (size_t i = 0; i < static_cast<size_t>(kTuningItemsMax); ++i) {
    const TuningCode* item = i < m_motor.items.size() ? &m_motor.items[i] : nullptr;
    const std::string value = item && item->requestPosition >= 0
                                  ? ItemText(*item, static_cast<uint16_t>(m_request.Value(item->requestPosition)),
                                             m_motor.section)
                                  : std::string();
    const int offset = static_cast<int>(i);
    if (auto* w = Find<wxTextCtrl>(this, kIdTuningItemValue + offset)) w->ChangeValue(wxString::FromUTF8(value));
    if (auto* w = FindWindow(kIdTuningItemName + offset)) w->SetLabel(item ? wxString::FromUTF8(item->name) : "");
    if (auto* w = FindWindow(kIdTuningItemUnit + offset)) w->SetLabel(item ? wxString::FromUTF8(item->unit) : "");
    // A motor with fewer items shows no empty fields.
    for (int id : {kIdTuningItemValue, kIdTuningItemName, kIdTuningItemUnit})
      if (auto* w = FindWindow(id + offset)) w->Show(item != nullptr);
  }
  // The frequency edit changes only when the frequency code was read.
  if (m_settings.frequency.requestPosition >= 0)
    m_frequency->ChangeValue(wxString::FromUTF8(Text(
        m_settings.frequency.attribute, static_cast<uint16_t>(m_request.Value(m_settings.frequency.requestPosition)))));
  m_loaded = 1;
  // Layout runs after fields were shown or hidden, then the columns fit the new grid width.
  Layout();
  SizeColumns();
}

// When the read fails nothing changes on the page and false is returned.
bool CUieAutoTuning::ReadAndShow() {
  if (!ReadDriveState()) return false;
  ShowDriveValues();
  return true;
}

void CUieAutoTuning::ClearAfterColumn() {
  // Row 0 is the header, so only data rows lose their after value.
  for (int row = 1; row < m_grid->GetRows(); ++row) m_grid->SetTextMatrix(row, 3, wxEmptyString);
}

void CUieAutoTuning::OnShowPage(wxShowEvent& event) {
  // Skip lets other handlers see the show event too.
  event.Skip();
  if (event.IsShown()) OnActivated();
}

void CUieAutoTuning::OnActivated() {
  // Polling goes on while the page is hidden (the drive is still tuning),
  // so a page shown again during a tuning reads nothing itself.
  if (m_tuningState == 0) ReadAndShow();
}

// The motor is reloaded before the read, so the read asks for the new motor's codes; after values
// from the old motor are cleared.
void CUieAutoTuning::SelectMotor(int motor) {
  if (motor < 0 || motor == m_selectedMotor) return;
  m_selectedMotor = motor;
  LoadMotor();
  ReadAndShow();
  ClearAfterColumn();
}

// After values of the previous drive are cleared.
void CUieAutoTuning::OnStationChanged() {
  ReadAndShow();
  ClearAfterColumn();
}

// Shows the document's values, not the drive's, in the before column and the item fields; m_before
// and the after column stay as they were.
void CUieAutoTuning::RefreshFromDocument() {
  CPrmDataSet* data = m_view ? m_view->GetPrmDataSet() : nullptr;
  if (!data) return;
  const stParaSet& set = data->Set();
  m_grid->SetRows(static_cast<int>(m_motor.tuningCodes.size()) + 1);
  for (size_t i = 0; i < m_motor.tuningCodes.size(); ++i) {
    const TuningCode& code = m_motor.tuningCodes[i];
    m_grid->SetTextMatrix(static_cast<int>(i) + 1, 1, wxString::FromUTF8(code.name));
    // Only the low 16 bits of the lookup are kept as the entry index.
    const int index = srvPrd_Func_Get(&set, code.code.c_str()) & 0xFFFF;
    const stParaEntry* entry = data->GetEntry(index);
    // An entry is shown only when it exists and its index is within the set's entry count;
    // otherwise the value cell reads "---".
    const std::string text = entry && index <= set.entryCount
                                 ? FormatField(*entry, EntryField::kValue, BasisOf(set))
                                 : std::string(kNoDocumentValue);
    m_grid->SetTextMatrix(static_cast<int>(i) + 1, 2, wxString::FromUTF8(text));
  }
  for (size_t i = 0; i < m_motor.items.size(); ++i) {
    const TuningCode& item = m_motor.items[i];
    const stParaEntry* entry = data->GetEntry(item.entryIndex);
    // Items without an entry index or entry keep their field as it was.
    if (!item.entryIndex || !entry) continue;
    const std::string text =
        item.listed ? ItemListText(m_settings.modeSection, static_cast<int>(i) + 1, platform::WholeWithin<int>(entry->value))
                    : FormatField(*entry, EntryField::kValue, BasisOf(set));
    if (auto* w = Find<wxTextCtrl>(this, kIdTuningItemValue + static_cast<int>(i))) w->ChangeValue(wxString::FromUTF8(text));
  }
}

// Link 1 is tested before link 2; the normal radio, or none, gives 0.
int CUieAutoTuning::RadioValue() {
  auto selected = [this](int id) {
    auto* radio = Find<wxRadioButton>(this, id);
    return radio && radio->GetValue();
  };
  if (selected(kIdTuningRadioLink1)) return kRadioLinkKept1;
  if (selected(kIdTuningRadioLink2)) return kRadioLinkKept2;
  return 0;
}

// A code that cannot be turned into a number and group writes nothing and counts as success;
// otherwise true only when the write call returns 0.
bool CUieAutoTuning::WriteCode(const std::string& code, uint8_t attribute, double value) {
  uint8_t number = 0, group = 0;
  if (!CodeToRequest(code, &number, &group)) return true;
  stParaEntry entry{};
  // snprintf truncates a long code to the name buffer and keeps it NUL-terminated.
  std::snprintf(entry.name, sizeof entry.name, "%s", code.c_str());
  entry.codeNo = number;
  entry.groupNo = group;
  entry.attribute = attribute;
  entry.value = value;
  int16_t reply = 0;
  return srvPrd_Para_OneFuncComWt(static_cast<int16_t>(Station()), &entry, &reply) == 0;
}

// Also rebuilds m_request through ReadDriveState; a run-status code that cannot be mapped skips
// the run check.
bool CUieAutoTuning::CheckDriveBeforeStart() {
  // The link, the drive's kind and its run state, before anything is written.
  if (!ReadDriveState()) return false;
  uint8_t number = 0, group = 0;
  if (CodeToRequest(Settings().runStatus, &number, &group)) {
    int16_t value = 0, reply = 0;
    if (srvPrd_Para_OneFuncComRd(static_cast<int16_t>(Station()), number, group, &value, &reply) != 0) {
      InfoBoxId(kTxtTuningCommFailed);
      return false;
    }
    // Any nonzero run status refuses the start.
    if (value != 0) {
      InfoBoxId(kTxtTuningDriveRuns);
      return false;
    }
  }
  return true;
}

void CUieAutoTuning::OnStart() {
  // The order is confirmation, mode, y99 and link check, drive check, command write, before
  // values, then polling; any failure returns before the timer starts.
  if (MsgBoxId(kTxtTuningStartQuestion, MB_OKCANCEL) != IDOK) return;
  if (m_modeList->GetSelection() <= 0) {
    InfoBoxId(kTxtTuningNoMode);
    return;
  }
  const int radio = RadioValue();
  int16_t y99 = 0, reply = 0;
  if (srvPrd_Para_OneFuncComRd(static_cast<int16_t>(Station()), kCodeY99, kGroupY, &y99, &reply) != 0) {
    InfoBoxId(kTxtTuningCommFailed);
    return;
  }
  // CheckLinkChoice gives the id of the refusal text, or 0 when the link choice stands.
  if (const uint32_t refused = CheckLinkChoice(radio, y99)) {
    InfoBoxId(refused);
    return;
  }
  if (!CheckDriveBeforeStart()) return;
  // The command word is formed from the mode index and the radio value.
  const int command = CommandWord(m_modeList->GetSelection(), radio);
  uint8_t number = 0, group = 0;
  // A command code that cannot be mapped writes nothing, and the tuning still starts polling.
  if (CodeToRequest(m_motor.commandCode, &number, &group)) {
    stParaEntry entry{};
    std::snprintf(entry.name, sizeof entry.name, "%s", m_motor.commandCode.c_str());
    entry.codeNo = number;
    entry.groupNo = group;
    entry.value = command;
    int16_t writeReply = 0;
    if (srvPrd_Para_OneFuncComWt(static_cast<int16_t>(Station()), &entry, &writeReply) != 0) {
      InfoBoxId(kTxtTuningCommFailed);
      return;
    }
    // The reply word goes to the check as its low byte followed by its high byte.
    const unsigned char bytes[2] = {static_cast<unsigned char>(writeReply & 0xFF),
                                    static_cast<unsigned char>((writeReply >> 8) & 0xFF)};
    // When the check flags the reply, the code is read back and the start stands only if it now
    // holds the command; the read-back is compared in its low 16 bits, so -1 compares as 65535.
    if (srvPrd_Onc_STR_ERR_Chk(bytes) != 0) {
      int16_t readBack = 0, readReply = 0;
      if (srvPrd_Para_OneFuncComRd(static_cast<int16_t>(Station()), number, group, &readBack, &readReply) != 0) {
        InfoBoxId(kTxtTuningCommFailed);
        return;
      }
      if ((readBack & 0xFFFF) != command) {
        InfoBoxId(kTxtTuningNotTaken);
        return;
      }
    }
  }
  ClearAfterColumn();
  // Rereading after the write fills m_before with the values EndOfTuning compares the tuned ones
  // with.
  if (!ReadDriveState()) return;
  ShowDriveValues();
  // State 1 marks the tuning as running before the first poll replaces it with the drive's status;
  // OnActivated then reads nothing and the destructor stops the drive.
  m_tuningState = 1;
  SetRunning(true);
  m_timer.Start(m_settings.elapseMs);
}

void CUieAutoTuning::SetRunning(bool running) {
  if (auto* w = FindWindow(kIdTuningStart)) w->Enable(!running);
  if (auto* w = FindWindow(kIdTuningWriteFrequency)) w->Enable(!running);
  if (auto* w = FindWindow(kIdTuningStop)) w->Enable(running);
}

void CUieAutoTuning::SetStatusText(const wxString& text) {
  if (auto* w = FindWindow(kIdTuningStatus)) w->SetLabel(text);
}

void CUieAutoTuning::OnTimer(wxTimerEvent&) { PollStatus(); }

// Returns false only when the status code is not in the list or the read fails; then polling stops
// and m_tuningState keeps its last value.
bool CUieAutoTuning::PollStatus() {
  RequestList poll;
  const int frequency = poll.Add(m_settings.frequency.code);
  const int status = poll.Add(m_settings.status.code);
  if (status < 0 || !ReadRequestList(poll, Station())) {
    m_timer.Stop();
    SetRunning(false);
    SetStatusText(LangText(kTxtTuningCommFailed));
    return false;
  }
  // The status word is taken unsigned, 0 to 65535.
  m_tuningState = static_cast<uint16_t>(poll.Value(status));
  const auto& names = m_settings.statusNames;
  // A status with a name shows the name; any other shows its number, so status 5 with three names
  // shows "5".
  SetStatusText(m_tuningState < static_cast<int>(names.size()) ? wxString::FromUTF8(names[m_tuningState])
                                                                : wxString::Format("%d", m_tuningState));
  if (frequency >= 0)
    m_frequency->ChangeValue(wxString::FromUTF8(Text(m_settings.frequency.attribute,
                                                            static_cast<uint16_t>(poll.Value(frequency)))));
  // A nonzero status keeps the timer running; 0 ends the tuning.
  if (m_tuningState != 0) return true;
  m_timer.Stop();
  SetRunning(false);
  EndOfTuning();
  return true;
}

void CUieAutoTuning::EndOfTuning() {
  const int station = Station();
  // A tuning that ended with an alarm tuned nothing: its values stay out.
  uint8_t number = 0, group = 0;
  // An alarm code that cannot be mapped, or an alarm read that fails, lets the results through.
  if (CodeToRequest(m_settings.alarm.code, &number, &group)) {
    int16_t alarm = 0, reply = 0;
    if (srvPrd_Para_OneFuncComRd(static_cast<int16_t>(station), number, group, &alarm, &reply) == 0 && alarm != 0) {
      MsgBoxIdText(kTxtTuningAlarm,
                   platform::CheckedFormat(LangText(kTxtTuningAlarm), "Alarm %s", "s", std::to_string(alarm & kAlarmNumberMask).c_str()),
                   MB_OK | MB_ICONWARNING);
      return;
    }
  }
  RequestList tuned;
  std::vector<int> positions;
  for (const TuningCode& code : m_motor.tuningCodes) positions.push_back(tuned.Add(code.code));
  // A failed read leaves the grid and the document untouched, with no message.
  if (!ReadRequestList(tuned, station)) return;
  // The after words start as copies of the before ones, so a code not read compares as unchanged.
  std::vector<uint16_t> after(m_before);
  for (size_t i = 0; i < positions.size(); ++i) {
    if (positions[i] < 0) continue;
    after[i] = static_cast<uint16_t>(tuned.Value(positions[i]));
    m_grid->SetTextMatrix(static_cast<int>(i) + 1, 3,
                          wxString::FromUTF8(Text(m_motor.tuningCodes[i].attribute, after[i])));
  }
  CPrmEditDoc* doc = m_view ? m_view->GetPrmDocument() : nullptr;
  if (doc)
    for (const TakenValue& taken : ChangedTuningValues(m_motor, m_before, after, m_driveBasis.f03, m_driveBasis.u98)) {
      if (stParaEntry* entry = doc->GetEntry(taken.entryIndex)) entry->referenceValue = taken.value;
      doc->ChangeValue(taken.entryIndex, taken.value);
    }
  // A value the drive found for a code the data does not hold is told,
  // never reported as taken.
  const std::vector<std::string> lacking = TunedCodesTheSetLacks(m_motor);
  if (lacking.empty()) {
    InfoBoxId(kTxtTuningEnded);
    return;
  }
  std::string names;
  // Lacking codes are joined with ", ", so A01 and A02 give "A01, A02".
  for (const std::string& code : lacking) names += (names.empty() ? "" : ", ") + code;
  MsgBoxIdText(kTxtTuningNotInData,
               platform::CheckedFormat(LangText(kTxtTuningNotInData),
                                       "The drive has tuned %s, which this data does not hold: that value has not "
                                       "been taken into the data.",
                                       "s", names.c_str()),
               MB_OK | MB_ICONWARNING);
}

// Start is enabled and the timer stopped before the stop write; when the write fails the method
// returns without polling.
void CUieAutoTuning::OnStop() {
  SetRunning(false);
  m_timer.Stop();
  if (m_motor.commandCode.size() >= 2 && !WriteCode(m_motor.commandCode, 0, 0)) {
    InfoBoxId(kTxtTuningCommFailed);
    return;
  }
  // One poll follows; when it reads status 0 the results are taken as at a normal end, and the
  // stopped message shows whenever the poll's read succeeded.
  if (PollStatus()) InfoBoxId(kTxtTuningStopped);
}

void CUieAutoTuning::WriteFrequency() {
  double value = 0;
  // The text is parsed with '.' as the decimal point whatever the locale; text that is not a
  // number writes nothing.
  if (!m_frequency->GetValue().ToCDouble(&value)) return;
  // A frequency code shorter than two characters writes nothing.
  if (m_settings.frequency.code.size() < 2) return;
  if (!WriteCode(m_settings.frequency.code, m_settings.frequency.attribute, value)) InfoBoxId(kTxtTuningCommFailed);
}
