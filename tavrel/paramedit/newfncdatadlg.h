// Where new function-code data comes from: initial data (region variant
// and file), an existing file, or a drive (station). For a drive, OK reads
// its type and version and the matching definition into a set of the
// dialog's own, which decides the function-code file type; the main window
// then creates the parameter document from the results.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

#include "paramedit/core/newfncdata.h"
#include "paramedit/core/paramids.h"
#include "parvio/connectedset.h"

class wxChoice;
class wxRadioButton;
class wxTextCtrl;

class CNewFncDataDlg : public wxDialog {
 public:
  explicit CNewFncDataDlg(wxWindow* parent);
  ~CNewFncDataDlg() override;

  int ShowModal() override;
  bool IsLoaded() const { return m_loaded; }

  // Results for the main window.
  int GetFileKind() const { return m_fileKind; }
  const std::string& GetInitDataPath() const { return m_initDataPath; }
  int GetLanguage() const { return m_region; }
  int m_source = paramedit::kSourceDrive;
  int m_groupCount = 0;

  // What the user does, for the events and for tests.
  void ChooseSource(int radioId);
  void ChooseSearchMode(int mode);
  void ChooseStation(int index);
  void ChooseRegion(int index);
  // OK: true when the dialog ended with OK.
  bool Confirm();
  int GetStationIndex() const { return m_stationIndex; }

 private:
  void Open();
  void FillStationList();
  void SearchInitialData();
  void ShowInitialDataName();
  void EnableForSource(int source);
  int ReadDrive();

  void OnSourceRadio(wxCommandEvent& event);
  void OnSearchRadio(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  void OnRegion(wxCommandEvent& event);
  void OnStation(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  struct SetDeleter {
    void operator()(stParaSet* set) const;
  };
  std::unique_ptr<stParaSet, SetDeleter> m_pSet;
  std::vector<stParaGroup> m_pGroupTable;
  bool m_loaded = false;
  wxRadioButton* m_sourceRadios[3] = {};
  wxRadioButton* m_searchRadios[2] = {};
  wxChoice* m_regionList = nullptr;
  wxChoice* m_stationList = nullptr;
  wxWindow* m_browse = nullptr;
  wxTextCtrl* m_initDataName = nullptr;
  CConnectedSetData m_connData;
  bool m_connRead = false;
  std::vector<int> m_stationConnections;
  int m_stationIndex = -1;
  int m_fileKind = kParaSetTypeRavo;
  int m_firstIndex = 1;
  int m_entryCount = 0;
  std::string m_initDataPath;
  int m_region = 0;
  int m_searchMode = 0;

  wxDECLARE_EVENT_TABLE();
};
