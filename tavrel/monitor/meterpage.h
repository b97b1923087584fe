// The meters page of the drive-monitor sheet: two analog meters side by
// side, each showing a monitor item the user picks from "Kemrin.INI"
// [AnalogMeter]. Start runs the page's own timer: each tick reads both
// items in one monitor request through the gate of the page's data
// object, on a worker of the page's own, and moves the needles; the peak
// needles keep the highest value since the start. The settings dialog
// sets each meter's shown range, decimals, alert zone and peak needle.
//
// The needles and digits only ever show values read from the station the
// sheet shows now: a station change, a failed read (the meters' or a
// page's) or a station not connected brings them back to zero, as before
// the first read. A failed read is asked about through the sheet, once for
// the window. The user's choices are written when the window closes.
//
// The sheet's update cycle leaves this page alone (its task is empty).
#pragma once

#include <wx/bitmap.h>

#include <memory>
#include <mutex>

#include "monitor/core/metermntdata.h"
#include "monitor/dminterfacepropertypage.h"
#include "monitor/meterctrl.h"
#include "shell/periodicworker.h"

class wxButton;
class wxChoice;
class wxStaticBitmap;
class wxStaticBox;

class CMeterPage : public CDMInterfacePropertyPage {
 public:
  CMeterPage();
  // access: the drive calls to guard; null for Parvio's.
  explicit CMeterPage(CDriveMonitorPropSheet* sheet, monitor::DriveAccess* access = nullptr);
  ~CMeterPage() override;

  void OnSetActive() override;
  // Both meters back to zero, as before the first read; the next good read
  // sets the peaks.
  void ClearValues() override;
  void OnClosing() override;

  bool IsRunning() const { return m_running != 0; }
  CMeterCtrl& Meter(int side) { return side == monitor::kMeterLeft ? m_left : m_right; }
  monitor::CMeterMntData& Data() { return *m_data; }
  // Where the meter of a side is drawn (page coordinates).
  wxRect MeterRect(int side) const;

 protected:
  void OnInitDialog() override;

 private:
  // What one tick read.
  struct Reading {
    int read = -1;       // 0, or -1 when the drive did not answer
    monitor::ReadFailure failure = monitor::ReadFailure::kNoAnswer;
    int converted = -1;  // 0 when both values are good
    double left = 0;
    double right = 0;
    int connection = 0;
    uint64_t answers = 0;  // the sheet's AnswerCount() when the read began
  };
  struct Job {
    std::mutex lock;
    monitor::MeterRequest request;
    int16_t station = 0;
    int connection = 0;
    uint64_t answers = 0;
  };

  bool OnTick();
  void ShowReading(const Reading& reading);
  void ApplyMeters();
  void PaintMeters();
  void SideChanged(int side);
  void SetStatus(uint32_t textId);
  wxChoice* List(int side) const { return side == monitor::kMeterLeft ? m_leftList : m_rightList; }

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnStartStop(wxCommandEvent& event);
  void OnMeterSettings(wxCommandEvent& event);
  void OnSelChangeLeftItem(wxCommandEvent& event);
  void OnSelChangeRightItem(wxCommandEvent& event);

  CMeterCtrl m_left;
  CMeterCtrl m_right;
  wxStaticBox* m_rightFrame = nullptr;
  wxStaticBox* m_leftFrame = nullptr;
  wxStaticBitmap* m_state = nullptr;
  wxChoice* m_rightList = nullptr;
  wxChoice* m_leftList = nullptr;
  int m_running = 0;
  bool m_blink = false;
  wxBitmap m_runningPicture;
  wxBitmap m_stoppedPicture;
  monitor::MeterSideState m_sides[monitor::kMeterSides];
  double m_peaks[monitor::kMeterSides] = {};
  // The connection the needles' values were read from; 0 while they show
  // zero.
  int m_shownConnection = 0;
  bool m_closed = false;
  std::shared_ptr<monitor::CMeterMntData> m_data;
  std::shared_ptr<Job> m_job = std::make_shared<Job>();
  // Last, so that it is stopped and joined first.
  CPeriodicWorker<Reading> m_poller;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(CMeterPage);
  wxDECLARE_EVENT_TABLE();
};
