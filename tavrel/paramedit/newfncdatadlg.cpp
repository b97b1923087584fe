/*
 * Runs the dialog that chooses the source of new function-code data: initial data found by a
 * search or browsed for, an existing file, or a drive at a chosen station. The constructor loads
 * the template and looks up every control, and m_loaded makes ShowModal return cancel without
 * showing when anything is missing. Open resets the region list, searches for initial data and
 * fills the stations from the connection data. The Choose methods follow the user's clicks and
 * keep the enabled controls in step with the source. Confirm writes the connection data back, and
 * for a drive source with no groups yet read, reads the drive into the dialog's own set before
 * ending with OK.
 */
#include "paramedit/newfncdatadlg.h"

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "dialogs.h"
#include "parvio/currentconnection.h"
#include "parvio/initdata.h"
#include "paths.h"
#include "shell/core/messages.h"
#include "textformat.h"

using namespace paramedit;

wxBEGIN_EVENT_TABLE(CNewFncDataDlg, wxDialog)
  EVT_RADIOBUTTON(kIdSourceInitialData, CNewFncDataDlg::OnSourceRadio)
  EVT_RADIOBUTTON(kIdSourceFile, CNewFncDataDlg::OnSourceRadio)
  EVT_RADIOBUTTON(kIdSourceDrive, CNewFncDataDlg::OnSourceRadio)
  EVT_RADIOBUTTON(kIdSearchBelow50, CNewFncDataDlg::OnSearchRadio)
  EVT_RADIOBUTTON(kIdSearchFrom50, CNewFncDataDlg::OnSearchRadio)
  EVT_BUTTON(kIdBrowseInitialData, CNewFncDataDlg::OnBrowse)
  EVT_CHOICE(kIdRegionList, CNewFncDataDlg::OnRegion)
  EVT_CHOICE(kIdNewDataStations, CNewFncDataDlg::OnStation)
  EVT_BUTTON(wxID_OK, CNewFncDataDlg::OnOK)
wxEND_EVENT_TABLE()

namespace {
// Position i holds the radio of source i, and Open, ChooseSource and Confirm all rely on that
// order.
constexpr int kSourceRadios[] = {kIdSourceInitialData, kIdSourceFile, kIdSourceDrive};
constexpr int kSearchRadios[] = {kIdSearchBelow50, kIdSearchFrom50};
}  // namespace

// The set comes from NewParaSet, so the unique_ptr hands it back through DeleteParaSet.
void CNewFncDataDlg::SetDeleter::operator()(stParaSet* set) const { DeleteParaSet(set); }

CNewFncDataDlg::CNewFncDataDlg(wxWindow* parent) : m_pSet(NewParaSet()) {
  using platform::ui::FindControl;
  // The set's group table is this vector's storage, which Open hands to the set. Resizing the
  // vector afterwards would move that storage away from the set's pointer.
  if (m_pSet) m_pGroupTable.resize(kParaGroupTableRecords);
  if (!platform::ui::LoadDialog(this, parent, kDlgNewFncData)) return;
  bool found = true;
  // found turns false at the first missing radio, and the && then skips the remaining lookups.
  for (int i = 0; i < 3; ++i) found = found && (m_sourceRadios[i] = FindControl<wxRadioButton>(this, kSourceRadios[i]));
  for (int i = 0; i < 2; ++i) found = found && (m_searchRadios[i] = FindControl<wxRadioButton>(this, kSearchRadios[i]));
  // A failed set allocation also leaves the dialog unloaded.
  m_loaded = found && m_pSet && (m_regionList = FindControl<wxChoice>(this, kIdRegionList)) &&
             (m_stationList = FindControl<wxChoice>(this, kIdNewDataStations)) &&
             (m_browse = FindControl<wxWindow>(this, kIdBrowseInitialData)) &&
             (m_initDataName = FindControl<wxTextCtrl>(this, kIdInitialDataName));
}

CNewFncDataDlg::~CNewFncDataDlg() = default;

int CNewFncDataDlg::ShowModal() {
  // An unloaded dialog reports cancel at once and never touches its null controls.
  if (!m_loaded) return wxID_CANCEL;
  Open();
  Fit();
  CentreOnParent();
  return wxDialog::ShowModal();
}

void CNewFncDataDlg::Open() {
  // A source outside the three values checks no radio. The search radio is indexed directly, which
  // stays in range because ChooseSearchMode only stores 0 or 1.
  if (m_source >= kSourceInitialData && m_source <= kSourceDrive) m_sourceRadios[m_source]->SetValue(true);
  m_searchRadios[m_searchMode]->SetValue(true);
  // Each opening starts from the default file kind and region 0, and ReadDrive may change the kind
  // later.
  m_fileKind = kParaSetTypeRavo;
  m_regionList->Clear();
  for (const std::string& text : RegionTexts()) m_regionList->Append(wxString::FromUTF8(text));
  if (m_regionList->GetCount() > 0) m_regionList->SetSelection(0);
  m_region = 0;
  SearchInitialData();
  FillStationList();
  m_pSet->groupTable = m_pGroupTable.data();
  // The drive is the source the dialog opens with.
  EnableForSource(kSourceDrive);
}

void CNewFncDataDlg::FillStationList() {
  m_stationList->Clear();
  m_stationConnections.clear();
  m_stationIndex = -1;
  // readData returns 0 on success. On failure the station list stays empty with index -1, and the
  // later writes are skipped.
  m_connRead = m_connData.readData() == 0;
  if (!m_connRead) return;
  StationList list = BuildStationList(m_connData);
  for (const std::string& text : list.texts) m_stationList->Append(wxString::FromUTF8(text));
  m_stationConnections = list.connections;
  // With a negative initial index, nothing is selected and the connection number stays as read.
  m_stationIndex = InitialStationIndex(list);
  if (m_stationIndex < 0) return;
  m_stationList->SetSelection(m_stationIndex);
  // The connection data is moved to the station shown selected.
  m_connData.setConnectionNo(m_stationConnections[m_stationIndex]);
}

void CNewFncDataDlg::SearchInitialData() {
  char found[MAX_PATH] = "";
  // Only status 0 yields a path to consider; any other status keeps the previous path.
  if (srvPrd_File_Search(m_searchMode, kParaSetTypeRavo, 0, found) == 0) {
    // With no file the search names the folder alone, which is no file.
    const std::string path = found;
    // If the result is rejected, m_initDataPath keeps its previous value, so the last file stays
    // shown.
    if (!path.empty() && !platform::IsDirectory(platform::NativePath(path))) m_initDataPath = path;
  }
  ShowInitialDataName();
}

void CNewFncDataDlg::ShowInitialDataName() {
  // ChangeValue sets the text without sending a text-changed event.
  m_initDataName->ChangeValue(wxString::FromUTF8(platform::FileNameOf(m_initDataPath)));
}

void CNewFncDataDlg::EnableForSource(int source) {
  // The region list, browse button and search radios work only for initial data, and the station
  // list only for the drive. The file source enables none of them.
  const bool initial = source == kSourceInitialData;
  m_regionList->Enable(initial);
  m_browse->Enable(initial);
  for (wxRadioButton* radio : m_searchRadios) radio->Enable(initial);
  m_stationList->Enable(source == kSourceDrive);
}

void CNewFncDataDlg::ChooseSource(int radioId) {
  // The radio id is matched to its index, and an unknown id changes nothing. Choosing initial data
  // searches again, so the name shown fits the current search mode.
  for (int i = 0; i < 3; ++i)
    if (kSourceRadios[i] == radioId) {
      m_sourceRadios[i]->SetValue(true);
      EnableForSource(i);
      if (i == kSourceInitialData) SearchInitialData();
    }
}

void CNewFncDataDlg::ChooseSearchMode(int mode) {
  // Modes outside 0 and 1 are ignored, which keeps the index that Open uses in range.
  if (mode < 0 || mode > 1) return;
  m_searchRadios[mode]->SetValue(true);
  m_searchMode = mode;
  SearchInitialData();
}

void CNewFncDataDlg::ChooseRegion(int index) {
  // Out-of-range indexes, including -1 from an empty choice, are ignored.
  if (index < 0 || index >= static_cast<int>(m_regionList->GetCount())) return;
  m_regionList->SetSelection(index);
  m_region = index;
}

void CNewFncDataDlg::ChooseStation(int index) {
  wxBusyCursor wait;
  // Only a different, valid station is switched to. In every case the list's selection is then put
  // back on the current station.
  if (index >= 0 && index < static_cast<int>(m_stationConnections.size()) && index != m_stationIndex) {
    stConnectedSet record{};
    if (m_connData.getInformation(m_stationConnections[index], &record) == 0) {
      // While the connection reports that it is processing, the user is told and the station stays
      // as it was.
      if (m_connData.IsProcessing(-1)) {
        MsgBoxId(kTxtStationBusy, MB_OK | MB_ICONINFORMATION);
      } else {
        m_connData.setConnectionNo(m_stationConnections[index]);
        // The connection data is written at once, but only when it was read, so a file that failed
        // to read is never overwritten.
        if (m_connRead) m_connData.writeData();
        m_stationIndex = index;
      }
    }
  }
  if (m_stationIndex >= 0) m_stationList->SetSelection(m_stationIndex);
  // A zero group count makes Confirm read the drive again, for the station now chosen.
  m_groupCount = 0;
}

int CNewFncDataDlg::ReadDrive() {
  int station = 0;
  // A non-zero status from the station read is returned as it is.
  if (int status = srvPrd_TargetAmpKyoku_Rd(&station)) return status;
  const DriveDefinition read = ReadDriveDefinition(station, *m_pSet, m_fileKind);
  // The file kind and group count are taken before the status is checked, so they change even on a
  // failed read.
  m_fileKind = read.fileKind;
  m_groupCount = read.groupCount;
  if (read.definitionUnreadable) MsgBoxId(kTxtDefinitionUnreadable, MB_OK | MB_ICONINFORMATION);
  // On failure, the path, first index and entry count keep their former values.
  if (read.status != 0) return read.status;
  m_initDataPath = read.initDataPath;
  m_firstIndex = read.firstIndex;
  m_entryCount = read.entryCount;
  return 0;
}

bool CNewFncDataDlg::Confirm() {
  int source = -1;
  // The last checked radio wins, and source stays -1 when none is checked.
  for (int i = 0; i < 3; ++i)
    if (m_sourceRadios[i]->GetValue()) source = i;
  // A connection file that could not be read is left as it is rather
  // than replaced by an empty one.
  if (m_connRead) m_connData.writeData();
  // With no source chosen, the dialog still ends, with cancel.
  if (source < 0) {
    InfoBoxId(kTxtNoSourceChosen);
    EndModal(wxID_CANCEL);
    return false;
  }
  m_source = source;
  // A drive already read for this station (group count non-zero) is not read again.
  if (m_source == kSourceDrive && m_groupCount == 0) {
    int status;
    {
      // The busy cursor lives only for the read, so it is gone before any message box appears.
      wxBusyCursor wait;
      status = ReadDrive();
    }
    // An incomplete read has its own message, and every other failure names the connection number.
    if (status == kStatusReadIncomplete) {
      MsgBoxId(kTxtReadIncomplete, MB_OK | MB_ICONINFORMATION);
      EndModal(wxID_CANCEL);
      return false;
    }
    if (status != 0) {
      const int connection = m_connData.getConnectionNo();
      // The language text is formatted with the current connection number.
      MsgBoxIdText(kTxtDriveTypeUnreadable,
                   platform::CheckedFormat(LangText(kTxtDriveTypeUnreadable), "Connection %d", "d", connection),
                   MB_OK | MB_ICONINFORMATION);
      EndModal(wxID_CANCEL);
      return false;
    }
  }
  EndModal(wxID_OK);
  return true;
}

void CNewFncDataDlg::OnSourceRadio(wxCommandEvent& event) { ChooseSource(event.GetId()); }

void CNewFncDataDlg::OnSearchRadio(wxCommandEvent& event) {
  // Any id other than the from-50 radio selects mode 0.
  ChooseSearchMode(event.GetId() == kIdSearchFrom50 ? 1 : 0);
}

void CNewFncDataDlg::OnBrowse(wxCommandEvent&) {
  // The pattern matches lower- and upper-case .csv names that start with the initial-data prefix.
  const std::string pattern = std::string(kInitDataPrefix) + "*.csv;" + kInitDataPrefix + "*.CSV";
  FileRequest request;
  request.filter = LangText(kTxtCsvDefinitionFilter) + "|" + pattern;
  request.folder = platform::ProgramFolder();
  request.owner = this;
  const std::string chosen = GetMessageService().ChooseFile(request);
  // A chosen file replaces the searched one without any extension check.
  if (chosen.empty()) return;
  m_initDataPath = chosen;
  ShowInitialDataName();
}

void CNewFncDataDlg::OnRegion(wxCommandEvent& event) { ChooseRegion(event.GetSelection()); }
void CNewFncDataDlg::OnStation(wxCommandEvent& event) { ChooseStation(event.GetSelection()); }
void CNewFncDataDlg::OnOK(wxCommandEvent&) { Confirm(); }
