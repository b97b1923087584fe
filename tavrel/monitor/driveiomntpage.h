// The I/O monitor page: the drive's input (X) and output (Y) terminals,
// each with a lamp for its state, a caption, the name of the function
// assigned to it and whether it works as a normally open or closed contact.
#pragma once

#include <wx/bitmap.h>

#include <memory>

#include "monitor/core/driveiomntdata.h"
#include "monitor/dminterfacepropertypage.h"

class CColorEdit;
class wxStaticBitmap;
class wxStaticText;

class CDriveIOMntPage : public CDMInterfacePropertyPage {
 public:
  CDriveIOMntPage() = default;
  explicit CDriveIOMntPage(CDriveMonitorPropSheet* sheet);

  monitor::PageUpdateTask UpdateFromDrive() override;
  int ShowUpdate(const monitor::PageReading& reading) override;
  int CancelUpdate() override;
  void OnSetActive() override;
  // The terminals stay with their captions; their lamps show no state and
  // their functions and contacts are emptied.
  void ClearValues() override;

  // The controls of a terminal (side 0 X, 1 Y; index from 0).
  struct ItemControls {
    wxStaticBitmap* lamp = nullptr;
    wxStaticText* caption = nullptr;
    CColorEdit* function = nullptr;
    CColorEdit* contact = nullptr;
  };
  const ItemControls& Controls(int side, int index) const;
  // Whether a terminal's lamp shows lit.
  bool IsLampLit(int side, int index) const;

 protected:
  void OnInitDialog() override;

 private:
  void RefreshDisplay(const monitor::IoDisplay& display);
  void ShowItem(ItemControls& controls, const monitor::IoItemDisplay& item);
  static void HideItem(ItemControls& controls);

  ItemControls m_x[monitor::kIoItemsX];
  ItemControls m_y[monitor::kIoItemsY];
  std::shared_ptr<CDriveIOMntData> m_data = std::make_shared<CDriveIOMntData>();
  wxBitmap m_lampLit;
  wxBitmap m_lampDark;
  wxBitmap m_lampNone;
  bool m_litX[monitor::kIoItemsX] = {};
  bool m_litY[monitor::kIoItemsY] = {};

  wxDECLARE_DYNAMIC_CLASS(CDriveIOMntPage);
};
