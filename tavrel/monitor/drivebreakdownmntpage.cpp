/*
 * Shows the drive's alarm data on a property page and carries out the page's commands.
 * UpdateFromDrive builds a read task that the sheet's worker runs with the position list's
 * selection. ShowUpdate hands the resulting AlarmDisplay to RefreshDisplay, which stores it in
 * m_shown and then fills the value statics, the count edit and the item table. m_shown is the
 * state the other methods share: ClearValues blanks its values, and printing, FormatLine and CSV
 * saving all read from it. Reset and history clearing go through WriteCommand, which closes the
 * data gate and pauses the shell's polling for the write.
 */
#include "monitor/drivebreakdownmntpage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "controls/coloredit.h"
#include "controls/colorstatic.h"
#include "dialogs.h"
#include "flexgrid.h"
#include "monitor/breakdownlistprinter.h"
#include "monitor/drivemonitorpropsheet.h"
#include "shell/core/messages.h"
#include "shell/core/shellservices.h"
#include "textformat.h"
#include "wxresources.h"

// Pairs with the header's wxDECLARE_DYNAMIC_CLASS; wx's creation by class name uses the default
// constructor below.
wxIMPLEMENT_DYNAMIC_CLASS(CDriveBreakDownMntPage, CDMInterfacePropertyPage);

namespace {

// The page's own reading: the worker's fill lambda writes display, and ShowUpdate gets it back
// through ShowReading<AlarmReading>.
struct AlarmReading : monitor::PageReading {
  monitor::AlarmDisplay display;
};

// Subtitle passed to the printer by both OnPrint and PrintToFile.
constexpr const char* kSubTitleData = "Data Type:Alarm Data";
// The %s receives the model text read from the drive in PreparePrint.
constexpr const char* kModelFormat = "Inverter Model:%s";

}  // namespace

// What PreparePrint gathers for one print run. headings is one fixed block of kAlarmPrintSections
// rows of kPrintHeadingChars each, handed to the printer flat as &headings[0][0];
// zero-initialising it makes every unused char NUL. lines is the number of data item rows.
struct CDriveBreakDownMntPage::PrintJob {
  std::string model;
  std::string position;
  char headings[monitor::kAlarmPrintSections][monitor::kPrintHeadingChars] = {};
  int lines = 0;
};

// Both constructors create the printer, so Printer() and the print paths dereference m_printer
// without a check.
CDriveBreakDownMntPage::CDriveBreakDownMntPage() : m_printer(std::make_unique<CBreakDownListPrinter>(this)) {}

CDriveBreakDownMntPage::CDriveBreakDownMntPage(CDriveMonitorPropSheet* sheet)
    : CDMInterfacePropertyPage(sheet, monitor::kIddAlarmPage), m_printer(std::make_unique<CBreakDownListPrinter>(this)) {}

CDriveBreakDownMntPage::~CDriveBreakDownMntPage() = default;

// Each attach or find may return null, and every later use of these members checks for it.
void CDriveBreakDownMntPage::OnInitDialog() {
  m_alarmCount = platform::ui::AttachNewControl<CColorEdit>(this, monitor::kCtlAlarmCount);
  if (m_alarmCount) {
    m_alarmCount->SetEditable(false);
    m_alarmCount->SetTextColor(monitor::kAlarmText);
    m_alarmCount->SetBkColor(monitor::kAlarmBackground);
  }
  // Gives each value static the same alarm colours as the count edit.
  auto attachStatic = [this](int id) {
    CColorStatic* value = platform::ui::AttachNewControl<CColorStatic>(this, id);
    if (value) {
      value->SetTextColor(monitor::kAlarmText);
      value->SetBkColor(monitor::kAlarmBackground);
    }
    return value;
  };
  // Value ids are consecutive from the first id, so slot r pairs with row r of display.current and
  // display.history in RefreshRows.
  for (int r = 0; r < monitor::kAlarmCurrentRows; ++r) m_currentValues[r] = attachStatic(monitor::kCtlCurrentValueFirst + r);
  for (int r = 0; r < monitor::kAlarmHistoryRows; ++r) m_historyValues[r] = attachStatic(monitor::kCtlHistoryValueFirst + r);

  m_positionList = platform::ui::FindControl<wxChoice>(this, monitor::kCtlPositionList);
  // Selecting the first entry makes the first read ask for position 0 instead of a GetSelection of
  // wxNOT_FOUND.
  if (m_positionList && m_positionList->GetCount() > 0) m_positionList->SetSelection(0);

  // Row 0 holds the column headings; RefreshDisplay adds one row per data item below it.
  m_itemTable = platform::ui::AttachNewControl<platform::ui::FlexGrid>(this, monitor::kCtlItemTable);
  if (m_itemTable) {
    m_itemTable->SetCols(monitor::kItemTableColumns);
    m_itemTable->SetRows(1);
    for (int col = 0; col < monitor::kItemTableColumns; ++col) {
      m_itemTable->SetTextMatrix(0, col, platform::ui::LoadText(monitor::kTxtItemColumnFirst + col));
      m_itemTable->SetColWidthTwips(col, monitor::kItemTableWidthUnits[col] * monitor::kTwipsPerWidthUnit);
      // Column 0 is right-aligned; RefreshDisplay writes only columns 1 to 3 of the data rows.
      m_itemTable->SetColAlignment(col, col == 0 ? platform::ui::ColAlign::kRight : platform::ui::ColAlign::kLeft);
    }
  }
  // Shows the current m_shown before any read, so the labels' enabled states already follow its
  // shown flags.
  RefreshDisplay(m_shown);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnResetAlarm(); }, monitor::kCmdResetAlarm);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnInitHistory(); }, monitor::kCmdInitHistory);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPrint(); }, monitor::kCmdPrintAlarms);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveCsv(); }, monitor::kCmdSaveCsv);
}

// ---- reading ---------------------------------------------------------------

monitor::PageUpdateTask CDriveBreakDownMntPage::UpdateFromDrive() {
  // The selection is taken here on the window thread and captured by value, because the setup
  // lambda runs later on the worker.
  int position = m_positionList ? m_positionList->GetSelection() : 0;
  // The first lambda sets the position on the data before the read; the second copies the data's
  // display into the reading.
  return monitor::DataReadTask<AlarmReading, CDriveBreakDownMntData>(
      m_data, [position](CDriveBreakDownMntData& data) { data.SetFunctionPosition(position); },
      [](CDriveBreakDownMntData& data, AlarmReading& reading) { reading.display = data.Display(); });
}

// ShowReading casts the reading back to AlarmReading and calls RefreshDisplay; its return value is
// the result code the sheet shows.
int CDriveBreakDownMntPage::ShowUpdate(const monitor::PageReading& reading) {
  return ShowReading<AlarmReading>(reading, [this](const AlarmReading& own) { RefreshDisplay(own.display); });
}

// Label ids are consecutive from labelFirst. A row's label is enabled by its shown flag even when
// its value control is missing.
void CDriveBreakDownMntPage::RefreshRows(const monitor::AlarmRow* rows, int count, int labelFirst,
                                         CColorStatic* const* values) {
  for (int r = 0; r < count; ++r) {
    if (wxWindow* label = FindWindow(labelFirst + r)) label->Enable(rows[r].shown);
    // A value control that failed to attach is skipped; its label was already handled above.
    if (!values[r]) continue;
    values[r]->SetLabel(wxString::FromUTF8(rows[r].value));
    values[r]->Enable(rows[r].shown);
  }
}

void CDriveBreakDownMntPage::RefreshDisplay(const monitor::AlarmDisplay& display) {
  // Stored first, so printing and CSV saving use exactly what the controls show.
  m_shown = display;
  RefreshRows(display.current, monitor::kAlarmCurrentRows, monitor::kCtlCurrentLabelFirst, m_currentValues);
  RefreshRows(display.history, monitor::kAlarmHistoryRows, monitor::kCtlHistoryLabelFirst, m_historyValues);
  if (m_alarmCount) m_alarmCount->ChangeValue(wxString::FromUTF8(display.alarmCount));
  if (!m_itemTable) return;
  // One row per item plus the heading row: 5 items give 6 rows.
  int rows = static_cast<int>(display.items.size()) + 1;
  // Redraw is switched off while the cells change; no return lies between here and the re-enable
  // at the end.
  m_itemTable->SetRedraw(false);
  // The table is resized only when the item count changes, and only then is the current row moved
  // to the first data row.
  if (m_itemTable->GetRows() != rows) {
    m_itemTable->SetRows(rows);
    if (rows > 1) m_itemTable->SetRow(1);
  }
  for (int i = 0; i < static_cast<int>(display.items.size()); ++i) {
    const monitor::AlarmItemRow& item = display.items[i];
    m_itemTable->SetTextMatrix(i + 1, 1, wxString::FromUTF8(item.name));
    m_itemTable->SetTextMatrix(i + 1, 2, wxString::FromUTF8(item.value));
    m_itemTable->SetTextMatrix(i + 1, 3, wxString::FromUTF8(item.unit));
  }
  m_itemTable->SetRedraw(true);
}

// Does nothing when nothing was read, so repeated clears do not redraw. Names and labels are kept;
// read turns false so printing and saving refuse.
void CDriveBreakDownMntPage::ClearValues() {
  if (!m_shown.read) return;
  monitor::AlarmDisplay cleared = m_shown;
  cleared.read = false;
  for (monitor::AlarmRow& row : cleared.current) row.value.clear();
  for (monitor::AlarmRow& row : cleared.history) row.value.clear();
  cleared.alarmCount.clear();
  for (monitor::AlarmItemRow& item : cleared.items) {
    item.value.clear();
    item.unit.clear();
  }
  // RefreshDisplay also makes the cleared copy the new m_shown.
  RefreshDisplay(cleared);
}

int CDriveBreakDownMntPage::CancelUpdate() { return m_data->CancelAndWait(); }

void CDriveBreakDownMntPage::OnSetActive() {
  ShowWithFirstRead();
}

// ---- commands --------------------------------------------------------------

int16_t CDriveBreakDownMntPage::ChosenStation() const {
  // The station number of the sheet's current connection; 0 without a sheet, and the sheet itself
  // gives 0 for an unknown connection.
  return m_pSheet ? static_cast<int16_t>(m_pSheet->GetStationOf(m_pSheet->GetConnectionNo())) : 0;
}

// The question and the write happen with the gate closed, so no read of the
// page is in flight; the main window's polling pauses for the write and
// sees the drive's answer when it resumes.
void CDriveBreakDownMntPage::WriteCommand(uint32_t questionId, const monitor::AlarmCommand& command,
                                          bool reportFailure, int button) {
  {
    // The busy cursor and the closed gate sit in an inner block, so both end before the focus is
    // set back.
    wxBusyCursor wait;
    CDMGateClosed closed(*m_data);
    int16_t station = ChosenStation();
    // The question is always asked; when command.known is false, Yes writes nothing.
    if (MsgBoxId(questionId, MB_OKCANCEL | MB_ICONQUESTION) == IDOK && command.known) {
      // The pause is taken only when the sheet has services. It lasts until the end of this if
      // block, so the failure message below is shown while polling is still paused.
      std::optional<shell::PollingPause> pause;
      if (m_pSheet && m_pSheet->Services()) pause.emplace(*m_pSheet->Services());
      short status = 0;
      int result = m_data->WriteCommand(station, command, &status);
      // Failure is a nonzero result or any refused bit in status; the cast to uint16_t tests the
      // 16-bit pattern whatever its sign.
      if (reportFailure && (result != 0 || (static_cast<uint16_t>(status) & monitor::kResetRefusedBits)))
        MsgBoxId(monitor::kTxtResetRefused, MB_OK | MB_ICONWARNING);
    }
  }
  // Returns the focus to the command's button once the dialogs are gone.
  if (wxWindow* target = FindWindow(button)) target->SetFocus();
}

void CDriveBreakDownMntPage::OnResetAlarm() {
  // A reset reports a refused or failed write.
  WriteCommand(monitor::kTxtResetQuestion, CDriveBreakDownMntData::ResetCommand(), true, monitor::kCmdResetAlarm);
}

void CDriveBreakDownMntPage::OnInitHistory() {
  // Clearing the history reports no failure.
  WriteCommand(monitor::kTxtClearHistoryQuestion, CDriveBreakDownMntData::HistoryClearCommand(), false,
               monitor::kCmdInitHistory);
}

// Row labels are read from the page's label windows, with a missing window giving an empty label;
// the headings come from language texts. Print lines, print headings and the CSV all use these
// texts.
monitor::AlarmTexts CDriveBreakDownMntPage::Texts() const {
  monitor::AlarmTexts texts;
  auto label = [this](int id) {
    wxWindow* control = FindWindow(id);
    return control ? control->GetLabel().utf8_string() : std::string();
  };
  for (int r = 0; r < monitor::kAlarmCurrentRows; ++r) texts.currentLabels[r] = label(monitor::kCtlCurrentLabelFirst + r);
  for (int r = 0; r < monitor::kAlarmHistoryRows; ++r) texts.historyLabels[r] = label(monitor::kCtlHistoryLabelFirst + r);
  texts.currentHeading = LangText(monitor::kTxtCsvCurrentHeading);
  texts.itemsHeading = LangText(monitor::kTxtCsvItemsHeading);
  texts.historyHeading = LangText(monitor::kTxtCsvHistoryHeading);
  return texts;
}

// Copies the line into the caller's buffer, cut to size-1 chars and NUL-terminated: size 8 with a
// 12-char line gives 7 chars and a NUL. With no such row the buffer gets an empty string and the
// result is false. Texts() is rebuilt on each call.
bool CDriveBreakDownMntPage::FormatLine(int row, char* buffer, int size, int section) const {
  // A null buffer or a size below 1 returns false without writing.
  if (!buffer || size < 1) return false;
  std::optional<std::string> line = monitor::AlarmPrintLine(m_shown, Texts(), section, row);
  std::string text = line ? *line : std::string();
  size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return line.has_value();
}

bool CDriveBreakDownMntPage::PreparePrint(PrintJob& job) {
  // Headings without read values are no alarm list, so nothing is printed.
  if (!m_shown.read) {
    InfoBoxId(monitor::kTxtNothingToPrint);
    return false;
  }
  std::vector<std::string> headings = monitor::AlarmPrintHeadings(m_shown, Texts());
  // AlarmPrintHeadings must return at least kAlarmPrintSections entries; snprintf cuts each one to
  // kPrintHeadingChars-1 chars.
  for (int s = 0; s < monitor::kAlarmPrintSections; ++s)
    std::snprintf(job.headings[s], monitor::kPrintHeadingChars, "%s", headings[s].c_str());
  // A zero-filled buffer for the drive's model text; the last char is forced to NUL afterwards, so
  // formatting stops inside the buffer even when the drive fills all of it.
  std::vector<char> model(monitor::kModelTextChars, '\0');
  m_data->ReadInverterType(ChosenStation(), model.data());
  model.back() = '\0';
  job.model = platform::Format(kModelFormat, model.data());
  job.position = m_positionList ? m_positionList->GetStringSelection().utf8_string() : std::string();
  // The data item rows are the printout's line count.
  job.lines = static_cast<int>(m_shown.items.size());
  return true;
}

void CDriveBreakDownMntPage::OnPrint() {
  wxBusyCursor wait;
  PrintJob job;
  if (!PreparePrint(job)) return;
  m_printer->Print(this, nullptr, kSubTitleData, job.model.c_str(), job.position.c_str(), &job.headings[0][0],
                   monitor::kAlarmPrintSections, job.lines, 0);
}

// Never null; both constructors create the printer.
CListPrinter& CDriveBreakDownMntPage::Printer() { return *m_printer; }

bool CDriveBreakDownMntPage::PrintToFile(const wxString& path) {
  PrintJob job;
  if (!PreparePrint(job)) return false;
  // Unlike OnPrint, the file path restarts the printer before each run.
  m_printer->Restart();
  return m_printer->PrintToFile(path, nullptr, kSubTitleData, job.model.c_str(), job.position.c_str(),
                                &job.headings[0][0], monitor::kAlarmPrintSections, job.lines, 0);
}

void CDriveBreakDownMntPage::OnSaveCsv() {
  // As with printing: headings without the drive's values are no alarm list.
  if (!m_shown.read) {
    InfoBoxId(monitor::kTxtNothingToSave);
    return;
  }
  FileRequest request;
  request.save = true;
  request.filter = LangText(monitor::kTxtCsvFilter);
  request.fileName = LangText(monitor::kTxtCsvFileName);
  request.defaultExt = "CSV";
  request.overwritePrompt = true;
  // An empty path ends the save without a message.
  std::string path = GetMessageService().ChooseFile(request);
  if (path.empty()) return;
  // The write gets the same m_shown and texts as printing, so the file matches the screen.
  if (!monitor::WriteAlarmCsv(path, m_shown, Texts())) {
    // The warning names the path that could not be written.
    std::string text = platform::CheckedFormat(LangText(monitor::kTxtCsvNotWritten),
                                               "The alarm list could not be saved as \"%s\".", "s", path.c_str());
    MsgBoxIdText(monitor::kTxtCsvNotWritten, text, MB_OK | MB_ICONWARNING);
  }
}
