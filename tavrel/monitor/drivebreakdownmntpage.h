// The alarm history page: the drive's current alarms and alarm count, the
// data recorded with an alarm (the position list chooses which alarm of
// the history), and the history; resetting the alarm, clearing the
// history, printing the page and saving it as CSV.
#pragma once

#include <memory>
#include <string>

#include "monitor/core/alarmlisting.h"
#include "monitor/core/drivebreakdownmntdata.h"
#include "monitor/dminterfacepropertypage.h"

class CBreakDownListPrinter;
class CListPrinter;
class CColorEdit;
class CColorStatic;
class wxChoice;
class wxStaticText;
namespace platform::ui {
class FlexGrid;
}

class CDriveBreakDownMntPage : public CDMInterfacePropertyPage {
 public:
  CDriveBreakDownMntPage();
  explicit CDriveBreakDownMntPage(CDriveMonitorPropSheet* sheet);
  ~CDriveBreakDownMntPage() override;

  monitor::PageUpdateTask UpdateFromDrive() override;
  int ShowUpdate(const monitor::PageReading& reading) override;
  int CancelUpdate() override;
  void OnSetActive() override;
  // The alarms, the count, the data items' values and the history go; the
  // data items' names stay. Nothing is then printed.
  void ClearValues() override;

  // The commands.
  void OnResetAlarm();
  void OnInitHistory();
  void OnPrint();
  void OnSaveCsv();
  // The printout into a PostScript file instead of a printer (tests).
  bool PrintToFile(const wxString& path);
  // The page's list printer.
  CListPrinter& Printer();

  // A line of the printout: section 0 current alarms, 1 data items, 2 the
  // history; false when the section has no such row.
  bool FormatLine(int row, char* buffer, int size, int section) const;
  const monitor::AlarmDisplay& Shown() const { return m_shown; }
  monitor::AlarmTexts Texts() const;
  platform::ui::FlexGrid* ItemTable() const { return m_itemTable; }

 protected:
  void OnInitDialog() override;

 private:
  struct PrintJob;
  bool PreparePrint(PrintJob& job);
  void RefreshDisplay(const monitor::AlarmDisplay& display);
  void RefreshRows(const monitor::AlarmRow* rows, int count, int labelFirst, CColorStatic* const* values);
  void WriteCommand(uint32_t questionId, const monitor::AlarmCommand& command, bool reportFailure, int button);
  int16_t ChosenStation() const;

  CColorEdit* m_alarmCount = nullptr;
  CColorStatic* m_currentValues[monitor::kAlarmCurrentRows] = {};
  CColorStatic* m_historyValues[monitor::kAlarmHistoryRows] = {};
  wxChoice* m_positionList = nullptr;
  platform::ui::FlexGrid* m_itemTable = nullptr;
  std::shared_ptr<CDriveBreakDownMntData> m_data = std::make_shared<CDriveBreakDownMntData>();
  std::unique_ptr<CBreakDownListPrinter> m_printer;
  monitor::AlarmDisplay m_shown;

  wxDECLARE_DYNAMIC_CLASS(CDriveBreakDownMntPage);
};
