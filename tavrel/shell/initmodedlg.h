// The initialization-mode dialog (template 327): the drive initialization
// modes of "Kemrin.INI" [InitializationMode] that the document's set type
// and the concealed levels allow, in a list (control 11030). The parameter
// view writes the chosen function kind and value to the drive.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxChoice;

namespace shell {

inline constexpr const char* kInitModeSection = "InitializationMode";
inline constexpr int kSetTypeElevator = 4;
inline constexpr int kConcealForElevatorSet = 0x40;
inline constexpr int kConcealForLevel1 = 0x10;
inline constexpr int kConcealForLevel2 = 0x20;
// More entries than any installation lists; a runaway count stops here.
inline constexpr int kMaxInitModes = 256;

struct InitModeEntry {
  std::string name;
  int modeNumber = 0;
};

// The modes offered, in the order of their mode numbers.
std::vector<InitModeEntry> ReadInitModes(int setType, bool concealLevel1, bool concealLevel2);
// A "%X" mask value; 0 for text without hex digits.
int ParseHexMask(const std::string& text);
// The value to write for a list position and its function kind: the
// defaults of the position, overridden by "FuncKind%d" and "SetVal%d" of
// the position's mode number. -1 (function kind -1) for a position that is
// not in the list.
int InitModeSelection(const std::vector<InitModeEntry>& entries, int position, int* funcKind);

}  // namespace shell

class CInitModeDlg : public wxDialog {
 public:
  // setType: the set type of the owner view's parameter set; -1 without
  // an owner view.
  CInitModeDlg(wxWindow* ownerView, int setType);

  bool IsLoaded() const { return m_loaded; }
  int ShowModal() override;
  // After the dialog ended with OK: the value to write, the function kind
  // in *funcKind.
  int GetSelection(int* funcKind) const;

 private:
  void Initialise();
  void OnOK(wxCommandEvent& event);

  bool m_loaded = false;
  int m_setType;
  int m_chosen = -1;
  std::vector<shell::InitModeEntry> m_entries;
  wxChoice* m_list = nullptr;

  wxDECLARE_EVENT_TABLE();
};
