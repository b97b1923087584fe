// The system monitor page: the drive's versions, option, model, command
// sources, running times, counters, energy, currents and temperatures,
// one label and value per entry of the system monitor table.
#pragma once

#include <memory>

#include "monitor/core/drivesystemmntdata.h"
#include "monitor/dminterfacepropertypage.h"

class wxStaticText;
class wxWindow;

class CDriveSystemMntPage : public CDMInterfacePropertyPage {
 public:
  CDriveSystemMntPage() = default;
  explicit CDriveSystemMntPage(CDriveMonitorPropSheet* sheet);

  monitor::PageUpdateTask UpdateFromDrive() override;
  int ShowUpdate(const monitor::PageReading& reading) override;
  int CancelUpdate() override;
  void OnSetActive() override;
  void ClearValues() override;

  // What the page shows now (tests and screenshots read it).
  const monitor::SystemDisplay& Shown() const { return m_shown; }

 protected:
  void OnInitDialog() override;

 private:
  void RefreshDisplay(const monitor::SystemDisplay& display);

  std::shared_ptr<CDriveSystemMntData> m_data = std::make_shared<CDriveSystemMntData>();
  monitor::SystemDisplay m_shown;
  wxWindow* m_labels[monitor::kSystemRows] = {};
  wxStaticText* m_values[monitor::kSystemRows] = {};

  wxDECLARE_DYNAMIC_CLASS(CDriveSystemMntPage);
};
