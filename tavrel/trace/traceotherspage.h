// What the two "others" pages of the trace settings sheet share: sampling
// period, pre-trigger count (slider and edit), the mode's option pair, the
// automatic trace with its start and save file, and the grid line styles.
// CHtmOthers and CRtmOthers supply their control ids and what enables what.
#pragma once

#include <memory>

#include "trace/core/otherspage.h"
#include "trace/tracesheetpage.h"

class wxCheckBox;
class wxChoice;
class wxDatePickerCtrl;
class wxRadioButton;
class wxSlider;
class wxTextCtrl;
class wxTimePickerCtrl;

class CTraceOthersPage : public CTraceSheetPage {
 public:
  void OnInitDialog() override;
  bool OnKillActive() override;
  void OnOK() override;

  // User actions as the controls' events carry them.
  void MoveSlider(int position);
  void LeaveCount();
  void Browse();
  void EditGridLine();
  virtual void OnAutoTrace() = 0;

  const trace::OthersValues& Values() const { return m_values; }
  const trace::OthersPageModel* Model() const { return m_model.get(); }

 protected:
  struct Ids {
    int sampling, slider, count, option0, option1;
  };
  CTraceOthersPage(trace::TraceSheetOwner& owner, int templateId, Ids ids);

  bool FindControls() override;
  // After the values reached the controls: the groups follow the checks.
  virtual void EnableGroups() = 0;
  // Whether the start is checked against the clock when the page is left.
  virtual bool StartArmed() const = 0;
  // The historical page checks the name only after it was edited.
  virtual bool AlwaysCheckName() const = 0;
  // Takes the controls into the values; false after a message.
  virtual bool TakeControls();
  void ShowValues();
  // The sampling box shows the values' sampling index.
  virtual void ShowSampling();
  void EnableStartGroup(bool on);
  void EnableSaveGroup(bool on);

  // The sampling periods of the box's list, by index.
  static constexpr int kSamplingChoices = 8;

  Ids m_ids;
  std::unique_ptr<trace::OthersPageModel> m_model;
  trace::OthersValues m_values;
  bool m_nameEdited = false;
  wxChoice* m_sampling = nullptr;
  wxSlider* m_slider = nullptr;
  wxTextCtrl* m_count = nullptr;
  wxRadioButton* m_option0 = nullptr;
  wxRadioButton* m_option1 = nullptr;
  wxCheckBox* m_autoTrace = nullptr;
  wxCheckBox* m_autoSave = nullptr;
  wxDatePickerCtrl* m_date = nullptr;
  wxTimePickerCtrl* m_time = nullptr;
  wxTextCtrl* m_file = nullptr;
  wxRadioButton* m_gridAxis = nullptr;

 private:
  trace::LocalDateTime PickedStart() const;
  bool CheckStartDate();
  bool CheckStartTime();
  bool CheckSaveName(const std::string& previous);
};
