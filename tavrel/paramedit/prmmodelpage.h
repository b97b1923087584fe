// The information page of the parameter-editing window: what the
// document's set is (file, time stamp, definition file, drive type, the
// editable comment) and the region, voltage and capacity lists that change
// its model words, and the rebuild from another definition file.
#pragma once

#include <string>
#include <vector>

#include "paramedit/core/modelchoices.h"
#include "prmcommentpage.h"

class CPrmEditView;
class wxChoice;
namespace paramedit {
class CPrmDataSet;
}

class CPrmModelPage : public CPrmCommentPage {
 public:
  CPrmModelPage() = default;
  explicit CPrmModelPage(CPrmEditView* view);

  void RefreshPage() override;
  void OnCommentChanged() override;
  void OnRegionChanged() override;
  void OnVoltageChanged() override;
  void OnCapacityChanged() override;
  void OnReadCsvDefinition() override;

  // Rebuilds the set from a definition file (what the button does once the
  // user has chosen one); 0 or the refusal. A definition that a saved set
  // would not find again when opened is refused and told.
  int RebuildFrom(const std::string& chosen);

 private:
  paramedit::CPrmDataSet* DataSet() const;
  void SetText(int id, const wxString& text);
  wxChoice* List(int id);
  // The position newly chosen in a list (count entries, -1: the list's
  // own) once the user agrees to the question; -1, the list back at
  // current, otherwise.
  int AgreedChoice(int listId, int current, int count, uint32_t question);
  void FillCapacities(const std::string& voltageName);
  std::string SelectedVoltageName();
  void MarkModified();
  // A re-target or rebuild: the document is marked and its views are told
  // of a new set.
  void TookNewModel();

  CPrmEditView* m_view = nullptr;
  paramedit::CPrmDataSet* m_dataSet = nullptr;
  int m_regionPosition = 0;
  int m_voltagePosition = 0;
  int m_capacityPosition = 0;
  std::string m_baseCapacityFile;
  std::vector<paramedit::ModelChoice> m_voltages;
  std::vector<paramedit::ModelChoice> m_capacities;

  wxDECLARE_DYNAMIC_CLASS(CPrmModelPage);
};
