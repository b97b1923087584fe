// The auto-tuning page of the parameter-editing window, in two kinds:
// auto-tuning ("AutoTun") and magnetic-pole position tuning ("MgTune").
// It shows the tuning codes of the chosen motor with their values before
// and after a tuning, up to four related items and the frequency
// instruction; Start writes the command word to the drive, a timer polls
// the status code until the drive reports 0, and the changed tuning codes
// then go into the document.
#pragma once

#include <wx/timer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "paramedit/core/autotuning.h"
#include "uiescalablepage.h"

class CPrmEditView;
class wxChoice;
class wxStaticText;
class wxTextCtrl;
namespace platform::ui {
class FlexGrid;
}

class CUieAutoTuning : public CUieScalablePage {
 public:
  CUieAutoTuning() = default;
  CUieAutoTuning(int kind, int captionId, CPrmEditView* view);
  ~CUieAutoTuning() override;

  bool CreatePage(wxWindow* parent);

  int IsRunning() const { return m_tuningState; }
  int IsLoaded() const { return m_loaded; }
  int GetTuningState() const override { return m_tuningState; }
  void RefreshFromDocument();
  void OnStationChanged() override;
  void OnActivated() override;

  // The commands (what the buttons and the timer run).
  void OnStart();
  void OnStop();
  void WriteFrequency();
  bool PollStatus();
  bool IsPolling() const { return m_timer.IsRunning(); }
  // Reads the drive and shows its values (what showing the page does).
  bool ReadAndShow();
  void SelectMotor(int motor);

  const paramedit::TuningSettings& Settings() const { return m_settings; }
  platform::ui::FlexGrid* Grid() const { return m_grid; }

 private:
  void LoadMotor();
  int Station() const;
  bool ReadDriveState();
  bool CheckDriveBeforeStart();
  void ShowDriveValues();
  void ClearAfterColumn();
  void SetRunning(bool running);
  void SetStatusText(const wxString& text);
  int RadioValue();
  bool WriteCode(const std::string& code, uint8_t attribute, double value);
  void EndOfTuning();
  std::string ItemText(const paramedit::TuningCode& item, uint16_t raw, const std::string& section);
  void OnTimer(wxTimerEvent& event);
  void OnShowPage(wxShowEvent& event);
  void KeepEditsOneLineHigh();
  void SizeColumns();
  // A raw word the drive answered, as the table shows the code's values:
  // scaled by the drive's F03 and u98, in the form the set's give it.
  std::string Text(uint8_t attribute, uint16_t raw, double* value = nullptr) const;
  // The codes the set lacks take their form from the drive's definition.
  void TakeFormsFromDrivesDefinition(int station);
  // The drive's F03 and u98 from a read of its state (the set's before one).
  void TakeDriveBasis(int f03Position, int u98Position);

  CPrmEditView* m_view = nullptr;
  int m_kind = paramedit::kTuningKindAuto;
  int m_captionIdForCreate = 0;
  int m_tuningState = 0;
  int m_loaded = 0;
  int m_driveKind = 0;
  int m_selectedMotor = 0;
  int m_setType = 0;
  paramedit::TuningSettings m_settings;
  paramedit::MotorSettings m_motor;
  paramedit::RequestList m_request;
  std::vector<uint16_t> m_before;
  paramedit::ScaleBasis m_driveBasis;
  wxChoice* m_motorList = nullptr;
  wxChoice* m_modeList = nullptr;
  wxTextCtrl* m_frequency = nullptr;
  platform::ui::FlexGrid* m_grid = nullptr;
  wxTimer m_timer;

  wxDECLARE_DYNAMIC_CLASS(CUieAutoTuning);
};
