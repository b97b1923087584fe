#include "prmeditview.h"

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "paramedit/core/paramids.h"
#include "fnccomparepage.h"
#include "prmcharteditpage.h"
#include "parvio/connectedset.h"
#include "parvio/errors.h"
#include "parvio/funcnames.h"
#include "parvio/singleaccess.h"
#include "parvio/wholeset.h"
#include "dialogs.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "shell/core/shellservices.h"
#include "shell/mainframe.h"
#include "shell/initmodedlg.h"
#include "shell/tavrelapp.h"
#include "stockids.h"
#include "uiescalablepage.h"
#include "uiesheet.h"
#include "prmlistingprintout.h"
#include "prmmodelpage.h"
#include "uieautotuning.h"
#include "parvio/models.h"
#include "parvio/printlines.h"
#include "paramedit/core/host.h"
#include <wx/filename.h>

#include "paths.h"

using namespace paramedit;
using platform::ui::ToWxId;

wxIMPLEMENT_DYNAMIC_CLASS(CPrmEditView, CUieSheetView);

wxBEGIN_EVENT_TABLE(CPrmEditView, CUieSheetView)
  EVT_MENU(wxID_SAVE, CPrmEditView::OnSave)
  EVT_MENU(wxID_SAVEAS, CPrmEditView::OnSaveAs)
  EVT_MENU(wxID_PRINT, CPrmEditView::OnPrint)
  EVT_MENU(ToWxId(kCmdWriteChanged), CPrmEditView::OnWriteChanged)
  EVT_MENU(ToWxId(kCmdWriteAllShown), CPrmEditView::OnWriteAll)
  EVT_MENU(ToWxId(kCmdWriteDifferFromFactory), CPrmEditView::OnWriteDiffer)
  EVT_MENU(ToWxId(kCmdReadDrive), CPrmEditView::OnRead)
  EVT_MENU(ToWxId(kCmdInitModeWrite), CPrmEditView::OnInitMode)
  EVT_MENU(ToWxId(kCmdCompareDrive), CPrmEditView::OnCompare)
  EVT_MENU(ToWxId(kCmdInitializeData), CPrmEditView::OnInitializeData)
  EVT_MENU(ToWxId(kCmdConcealLevel1), CPrmEditView::OnConcealLevel1)
  EVT_MENU(ToWxId(kCmdConcealLevel2), CPrmEditView::OnConcealLevel2)
  EVT_MENU(ToWxId(kCmdSearch), CPrmEditView::OnSearch)
  EVT_MENU(wxID_UNDO, CPrmEditView::OnUndo)
  EVT_UPDATE_UI(wxID_UNDO, CPrmEditView::OnUpdateUndo)
  EVT_UPDATE_UI(wxID_SAVE, CPrmEditView::OnUpdateSave)
wxEND_EVENT_TABLE()

namespace {
constexpr int kReadModeWhole = 1;
constexpr int kStationByteMask = 0xFF;

bool RunTemplateDialog(wxWindow* parent, int templateId, wxString* text = nullptr, int textId = 0) {
  wxDialog dialog;
  if (!platform::ui::LoadDialog(&dialog, parent, templateId)) return false;
  wxTextCtrl* edit = nullptr;
  if (text && !(edit = platform::ui::FindControl<wxTextCtrl>(&dialog, textId))) return false;
  if (edit) edit->SetValue(*text);
  if (dialog.ShowModal() != wxID_OK) return false;
  if (edit) *text = edit->GetValue();
  return true;
}

// The window's menu: the main window's menus with the parameter window's
// own (resource 10130) before the drive menu, so that the menu bar offers
// the window's commands while it is active.
constexpr size_t kOwnMenuPosition = 3;

wxMenuBar* LoadWindowMenuBar() {
  wxMenuBar* bar = LoadMainMenuBar();
  wxLogNull quiet;
  std::unique_ptr<wxMenuBar> own(wxXmlResource::Get()->LoadMenuBar(wxString::Format("%d", shell::kTplParameter)));
  if (!bar || !own) return bar;
  size_t position = std::min(kOwnMenuPosition, bar->GetMenuCount());
  while (own->GetMenuCount() > 0) {
    const wxString title = own->GetMenuLabel(0);
    wxMenu* menu = own->Remove(0);
    bar->Insert(position++, menu, title);
  }
  return bar;
}
}  // namespace

CPrmEditView::~CPrmEditView() {
  DestroySheet();
  DetachRecentFiles();
}

shell::ShellServices* CPrmEditView::Services() const {
  auto* doc = dynamic_cast<CTavrelDoc*>(GetDocument());
  return doc ? doc->Services() : nullptr;
}

void CPrmEditView::AttachMenuBar() {
  auto* frame = dynamic_cast<wxFrame*>(GetFrame());
  if (!frame) return;
  wxMenuBar* bar = LoadWindowMenuBar();
  if (!bar) return;
  frame->SetMenuBar(bar);
  wxMenuItem* recent = bar->FindItem(XRCID("recentfiles"));
  wxDocManager* manager = GetDocumentManager();
  if (manager && recent && recent->GetSubMenu()) {
    m_recentMenu = recent->GetSubMenu();
    manager->FileHistoryUseMenu(m_recentMenu);
    manager->FileHistoryAddFilesToMenu(m_recentMenu);
  }
}

void CPrmEditView::DetachRecentFiles() {
  wxDocManager* manager = GetDocumentManager();
  if (manager && m_recentMenu) manager->FileHistoryRemoveMenu(m_recentMenu);
  m_recentMenu = nullptr;
}

bool CPrmEditView::OnCreate(wxDocument* doc, long flags) {
  CTavrelApp* app = GetTavrelApp();
  m_fileKind = app ? app->GetFileType() : 0;
  if (!CUieSheetView::OnCreate(doc, flags)) return false;
  AttachMenuBar();
  if (wxNotebook* tabs = GetSheet() ? GetSheet()->GetTabControl() : nullptr) {
    tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CPrmEditView::OnPageChanging, this);
    tabs->Bind(wxEVT_LEFT_DOWN, &CPrmEditView::OnTabsMouseDown, this);
  }
  return true;
}

bool CPrmEditView::TryBefore(wxEvent& event) {
  if (event.GetEventType() == wxEVT_MENU && !BeforeCommand(event.GetId())) return true;
  return CUieSheetView::TryBefore(event);
}

bool CPrmEditView::BeforeCommand(int command, std::string* refusal) {
  CPrmChartEditPage* chart = GetChartPage();
  if (!chart) return true;
  // A value is being taken, its refusal perhaps up in a loop of its own: a
  // command that comes meanwhile (by key, menu or timer, or the one the
  // click that ended the edit gave) would run on the set, or close the
  // window, under it. It stops; the user gives it again.
  if (m_inCommandGate || chart->TakingValue()) return false;
  if (!chart->EditOpen()) return true;
  // The program's end takes the value itself, with every other window's
  // word on why it cannot end, so that they are told in one message.
  if (command == wxID_EXIT) return true;
  m_inCommandGate = true;
  bool goOn = false;
  if (command == wxID_UNDO) chart->GiveUpOpenEdit();
  else goOn = chart->TakeOpenEdit(refusal);
  m_inCommandGate = false;
  return goOn;
}

// Another page shows the set and gives its own commands (the information
// page's changes, a tuning, a comparison): the value being typed is the
// set's before the page comes to the front, and a value the cell refuses
// keeps the table in front. The toolkit turns the page on a click of its
// tab whatever the page-changing event says, so the click itself passes
// the gate, and is swallowed when the value is refused.
void CPrmEditView::OnTabsMouseDown(wxMouseEvent& event) {
  if (BeforeCommand(wxID_ANY)) event.Skip();
}

void CPrmEditView::OnPageChanging(wxBookCtrlEvent& event) {
  event.Skip();
  // A page of the compare page's own tabs is no change of the window's page.
  if (GetSheet() && event.GetEventObject() == GetSheet()->GetTabControl() && !BeforeCommand(wxID_ANY)) event.Veto();
}

bool CPrmEditView::OnClose(bool deleteWindow) {
  if (!CUieSheetView::OnClose(deleteWindow)) return false;
  DetachRecentFiles();
  return true;
}

void CPrmEditView::FillPageSlots(wxWindow* parent) {
  m_pages[kSlotChart] = new CPrmChartEditPage(parent, this);
  auto addTuning = [&](int slot, int kind, uint32_t caption) {
    auto* page = new CUieAutoTuning(kind, static_cast<int>(caption), this);
    if (page->CreatePage(parent)) m_pages[slot] = page;
    else delete page;
  };
  if (m_fileKind != 0) addTuning(kSlotTuning1, kTuningKindAuto, kTxtTuningPage1);
  if (m_fileKind == kSetTypeElevator) addTuning(kSlotTuning2, kTuningKindMagneticPole, kTxtTuningPage2);
  m_pages[kSlotComparePage] = new CFncComparePage(parent, m_fileKind, this);
  auto* model = new CPrmModelPage(this);
  if (model->CreatePage(parent)) m_pages[kSlotModel] = model;
  else delete model;
}

CFncComparePage* CPrmEditView::GetComparePage() const {
  return dynamic_cast<CFncComparePage*>(m_pages[kSlotComparePage]);
}

CPrmChartEditPage* CPrmEditView::GetChartPage() const { return dynamic_cast<CPrmChartEditPage*>(m_pages[0]); }

void CPrmEditView::OnInitialUpdate() {
  if (CPrmEditDoc* doc = GetPrmDocument()) doc->RefreshFileType();
  if (auto* model = dynamic_cast<CPrmModelPage*>(m_pages[kSlotModel])) model->RefreshPage();
  // The page in front when the window opens was never brought there by a tab change.
  if (CUieScalablePage* front = GetSheet() ? GetSheet()->GetActivePage() : nullptr; front && front != m_pages[kSlotModel])
    front->OnActivated();
}

CPrmDataSet* CPrmEditView::GetPrmDataSet() const {
  CPrmEditDoc* doc = GetPrmDocument();
  return doc ? doc->GetPrmDataSet() : nullptr;
}

void CPrmEditView::RefreshChart() {
  if (CPrmChartEditPage* chart = GetChartPage()) chart->RefreshAfterTransfer();
}

void CPrmEditView::RefreshChartEntry(int index) {
  if (CPrmChartEditPage* chart = GetChartPage()) chart->OnDocumentUpdate(index);
}

int CPrmEditView::TuningState(int page) const {
  const auto* tuning = dynamic_cast<CUieAutoTuning*>(GetPageSlot(page == 2 ? kSlotTuning2 : kSlotTuning1));
  return tuning ? tuning->IsRunning() : 0;
}

void CPrmEditView::RefreshTuningPages() {
  for (int slot : {kSlotTuning1, kSlotTuning2})
    if (auto* tuning = dynamic_cast<CUieAutoTuning*>(GetPageSlot(slot)); tuning && tuning->IsLoaded())
      tuning->RefreshFromDocument();
}

void CPrmEditView::GetPrintOptions(int* columns, int* selection) const {
  const CPrmChartEditPage* chart = GetChartPage();
  const CPrmChartEditPage::PrintOptions options = chart ? chart->GetPrintOptions() : CPrmChartEditPage::PrintOptions{};
  *columns = options.printColumns ? 1 : 0;
  *selection = options.narrowed ? 1 : 0;
}
bool CPrmEditView::FillComparisonJob(ListingJob& job, int columns) {
  CFncComparePage* compare = GetComparePage();
  if (!compare) return false;
  compare->FillPrintBlock(*job.block, columns != 0);
  // The page names the document as the comparison's heading and exports
  // do: as the last run found it.
  if (const std::string path = compare->ComparedSetPath(); !path.empty()) job.title = FileNameOf(path);
  return true;
}

wxPrintout* CPrmEditView::OnCreatePrintout() {
  return new CPrmListingPrintout(GetDocument() ? GetDocument()->GetUserReadableName() : wxString(),
                                 [this](ListingJob& job, int charsPerLine) { return FillListingJob(job, charsPerLine); });
}

bool CPrmEditView::FillListingJob(ListingJob& job, int charsPerLine) {
  CPrmDataSet* data = GetPrmDataSet();
  if (!data) return false;
  const stParaSet& set = data->Set();
  GetPrintOptions(&m_printColumns, &m_printSelection);
  job.title = wxFileName(wxString::FromUTF8(set.path)).GetFullName().utf8_string();
  char model[MAX_PATH] = "";
  srvPrd_Para_getInvModelString(&set, model);
  job.modelName = model;
  job.stamp = NowStamp();
  if (GetSheet() && GetSheet()->GetActiveIndex() == kTabCompare && GetPageSlot(kSlotComparePage)) {
    m_printSelection = kPrintLayoutCompare;
    job.comparison = true;
    job.compareSource =
        wxFileName(wxString::FromUTF8(std::string(set.comparePath, strnlen(set.comparePath, sizeof set.comparePath))))
            .GetFullName()
            .utf8_string();
    job.compareText = std::string(set.compareModel, strnlen(set.compareModel, sizeof set.compareModel));
    if (!FillComparisonJob(job, m_printColumns)) return false;
  } else if (srvPrd_ParaPrint_Mak(&set, job.block.get(), ConcealLevel1() ? 1 : 0, ConcealLevel2() ? 1 : 0,
                                  m_printSelection, m_printColumns, charsPerLine) != 0) {
    return false;
  }
  job.block->ownerField = m_printColumns;
  std::snprintf(job.block->reserved, sizeof job.block->reserved, "%s", job.title.c_str());
  return true;
}

void CPrmEditView::OnUpdate(wxView*, wxObject* hint) {
  auto* update = dynamic_cast<CPrmUpdateHint*>(hint);
  if (update && update->GetCode() >= CPrmEditDoc::kHintEntryBase)
    RefreshChartEntry(update->GetCode() - CPrmEditDoc::kHintEntryBase);
  else if (update && update->GetCode() == CPrmEditDoc::kHintDriveValues) {
    RefreshChart();
    RefreshTuningPages();
  }
  // The whole set is new (a new document's read or build, a file read):
  // the view's window may have been placed, and its table filled, before
  // the set was whole.
  else if (!update || update->GetCode() == 0)
    RefreshChart();
}

void CPrmEditView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) {
  CUieSheetView::OnActivateView(activate, activeView, deactiveView);
  if (activate && GetSheet() && GetSheet()->GetTabControl()) GetSheet()->GetTabControl()->SetFocus();
}

CPrmChartEditPage* CPrmEditView::ActiveChartPage() const {
  CPrmChartEditPage* chart = GetChartPage();
  return chart && GetSheet() && GetSheet()->GetActivePage() == chart ? chart : nullptr;
}

void CPrmEditView::OnEditUndo() {
  if (CPrmChartEditPage* chart = ActiveChartPage()) chart->UndoLastEdit();
}

int CPrmEditView::CurrentStation() {
  CConnectedSetData connections;
  if (connections.readData() != 0) return 0;
  stConnectedSet record{};
  if (connections.getInformation(connections.getConnectionNo(), &record) != 0) return 0;
  return record.stationNo;
}

bool CPrmEditView::Show(const CheckResult& result, const std::string& stopped) {
  if (result.passed || !result.textId) return result.passed;
  if (stopped.empty()) InfoBoxId(result.textId);
  else MsgBoxIdText(result.textId, LangText(result.textId) + "\n\n" + stopped, MB_OK | MB_ICONINFORMATION);
  return false;
}

bool CPrmEditView::CheckInitialData() {
  CPrmDataSet* data = GetPrmDataSet();
  return data && Show(paramedit::CheckInitialData(CurrentStation(), data->Set()));
}

bool CPrmEditView::CheckDriveKind() {
  CPrmDataSet* data = GetPrmDataSet();
  return data && Show(paramedit::CheckDriveKind(CurrentStation(), data->Set()));
}

bool CPrmEditView::CheckDriveMatch(int* voltageMode, const std::string& stopped) {
  CPrmDataSet* data = GetPrmDataSet();
  if (!data) return false;
  VoltageDecision decision;
  if (!Show(paramedit::CheckDriveMatch(CurrentStation(), data->Set(), &decision), stopped)) return false;
  if (decision.questionId && MsgBoxId(decision.questionId, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return false;
  if (voltageMode) *voltageMode = decision.mode;
  return true;
}

bool CPrmEditView::TakeOpenEdit(std::string* refusal) { return BeforeCommand(wxID_ANY, refusal); }

bool CPrmEditView::RefuseWhileTransferring() {
  CPrmDataSet* data = GetPrmDataSet();
  if (data && !data->IsTransferRunning()) return false;
  InfoBoxId(kTxtTransferRunning);
  return true;
}

bool CPrmEditView::TuningGuard(int command) {
  CPrmDataSet* data = GetPrmDataSet();
  const int setType = data ? data->Set().setType : 0;
  if (!TuningBlocks(command, setType, TuningState(1), TuningState(2))) return false;
  InfoBoxId(kTxtTuningRunning);
  return true;
}

void CPrmEditView::RunWriteCommand(int command, int writeMode) {
  if (TuningGuard(command) || RefuseWhileTransferring()) return;
  if (!CheckInitialData()) return;
  int mode = 0;
  if (!CheckDriveMatch(&mode)) return;
  GetPrmDataSet()->Set().voltageMode = static_cast<BYTE>(mode);
  RunPaused([&] { WriteToDrive(writeMode); });
}

int CPrmEditView::WriteToDrive(int writeMode) {
  CPrmDataSet* data = GetPrmDataSet();
  CPrmEditDoc* doc = GetPrmDocument();
  if (!data || !doc) return kPrdBadArgument;
  if (MsgBoxId(WriteConfirmText(writeMode), MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return kPrdStopped;
  const int connection = GetSheet() ? GetSheet()->GetSelectedConnection() : 0;
  if (connection <= 0) {
    // Nothing can be written without a chosen station; never say it went well.
    InfoBoxId(kTxtNoConnectionSelected);
    return kPrdNoStation;
  }
  int result;
  {
    wxBusyCursor wait;
    result = doc->WriteToDrive(connection, writeMode, m_writeOption);
  }
  doc->TellWriteOutcome(writeMode, result);
  return result;
}

void CPrmEditView::RunReadCommand() {
  if (TuningGuard(kCmdReadDrive) || RefuseWhileTransferring()) return;
  if (!RunTemplateDialog(GetFrame(), kDlgReadConfirm)) return;
  if (!CheckDriveKind() || !CheckInitialData()) return;
  ReadFromDrive(kReadModeWhole);
}

int CPrmEditView::ReadFromDrive(int readMode) {
  std::string failure;
  const int result = ReadSet(readMode, &failure);
  if (result == kPrdNoStation && !failure.empty()) InfoBoxId(kTxtNoConnectionSelected);
  else ErrorBox(result);
  return result;
}

int CPrmEditView::ReadSet(int readMode, std::string* failure) {
  CPrmEditDoc* doc = GetPrmDocument();
  if (!GetPrmDataSet() || !doc) return kPrdBadArgument;
  const int connection = GetSheet() ? GetSheet()->GetSelectedConnection() : 0;
  if (connection <= 0) {
    *failure = LangText(kTxtNoConnectionSelected);
    return kPrdNoStation;
  }
  const int result = doc->ReadFromDrive(connection, readMode);
  if (result != 0 && result != kPrdDriveRefused) *failure = shell::ErrorText(result);
  return result;
}

int CPrmEditView::ReadAfterInitialization(const std::string& code) {
  std::string failure;
  const int result = ReadSet(kReadModeWhole, &failure);
  if (failure.empty()) {
    // A read refused in part has replaced the set: the table shows the drive.
    ErrorBox(result);
    return result;
  }
  // The drive is at its factory settings now and the table does not show
  // it: the failure alone would hide that the initialization was done.
  const WriteMessage told = InitializedButNotRead(code, result, failure);
  if (result == kPrdStopped) MsgBoxIdText(told.textId, told.text, MB_OK | MB_ICONWARNING);
  else ErrorBoxText(result, told.textId, told.text);
  return result;
}

void CPrmEditView::RunInitModeCommand() {
  CPrmDataSet* data = GetPrmDataSet();
  if (!data) return;
  CInitModeDlg dialog(GetFrame(), data->Set().setType);
  if (dialog.ShowModal() != wxID_OK) return;
  int kind = 0;
  const int value = dialog.GetSelection(&kind);
  if (TuningGuard(kCmdInitModeWrite) || RefuseWhileTransferring()) return;
  RunPaused([&] { ExecInitMode(kind, value); });
}

void CPrmEditView::RunPaused(const std::function<void()>& write) {
  shell::ShellServices* services = Services();
  if (!services) {
    write();
    return;
  }
  shell::PollingPause pause(*services);
  write();
}

int CPrmEditView::ExecInitMode(int kind, double value) {
  CPrmDataSet* data = GetPrmDataSet();
  if (!data) return kPrdBadArgument;
  wxBusyCursor wait;
  if (MsgBoxId(kTxtInitModeConfirm, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return kPrdStopped;
  if (!CheckDriveKind() || !CheckInitialData()) return kPrdStopped;
  const std::string name = InitModeCodeName(kind);
  stParaEntry* entry = nullptr;
  for (int i = 1; i <= kParaEntryMax && !name.empty(); ++i) {
    stParaEntry* e = data->GetEntry(i);
    if (std::strncmp(e->name, name.c_str(), sizeof e->name) == 0) {
      entry = e;
      break;
    }
  }
  if (!entry) {
    InfoBoxId(kTxtInitModeNoCode);
    return kPrdBadArgument;
  }
  // The value goes to the drive in a copy of the code: the document keeps
  // its own until the read afterwards replaces the set, and keeps it when
  // that read fails.
  stParaEntry written = *entry;
  written.value = value;
  // The whole station number: the simulator is station 256.
  const int station = CurrentStation();
  int16_t replyStatus = 0;
  int status = srvPrd_Para_OneFuncComWt(static_cast<int16_t>(station), &written, &replyStatus);
  if (status == 0) {
    const unsigned char reply[2] = {static_cast<unsigned char>(replyStatus & 0xFF),
                                    static_cast<unsigned char>((replyStatus >> 8) & 0xFF)};
    status = srvPrd_Onc_STR_ERR_Chk(reply);
  }
  if (status == 0) return ReadAfterInitialization(name);
  if (replyStatus & kInitModeBusyBit) {
    status = PollInitialization(station, written, kind);
    if (status == 0) return ReadAfterInitialization(name);
    return status;
  }
  const WriteMessage refused = InitializationRefused(written, data->Set(), status);
  if (refused.textId != 0) ErrorBoxText(status, refused.textId, refused.text);
  else ErrorBox(status);
  return status;
}

int CPrmEditView::PollInitialization(int station, const stParaEntry& entry, int kind) {
  for (int polls = 1;; ++polls) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kInitModePollMs));
    int16_t value = 0, replyStatus = 0;
    if (srvPrd_Para_OneFuncComRd(static_cast<int16_t>(station), static_cast<unsigned char>(entry.codeNo),
                                 static_cast<unsigned char>(kind), &value, &replyStatus) != 0) {
      InfoBoxId(kTxtInitModePollFailed);
      return kPrdStopped;
    }
    if ((replyStatus & kInitModeBusyBit) == 0) return 0;
    if (polls % kInitModePollsPerQuestion == 0 &&
        MsgBoxId(kTxtInitModeStillBusy, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
      InfoBoxId(kTxtInitModeGaveUp);
      return kPrdStopped;
    }
  }
}

void CPrmEditView::OnSave(wxCommandEvent& event) {
  CPrmEditDoc* doc = GetPrmDocument();
  if (!doc) return;
  const wxString path = doc->OwnSaveTarget();
  if (path.empty()) {
    OnSaveAs(event);
    return;
  }
  doc->OnSaveDocument(path);
}

void CPrmEditView::OnSaveAs(wxCommandEvent&) {
  CPrmEditDoc* doc = GetPrmDocument();
  CTavrelApp* app = GetTavrelApp();
  if (!doc || !app) return;
  const wxString path = app->PromptSaveAsName(doc, doc->SaveFolder());
  if (path.empty()) return;
  if (!doc->OnSaveDocument(path)) return;
  doc->SetTitle(wxFileNameFromPath(path));
  // The window's tab and the main window's title follow the new name now.
  doc->SetFilename(path, true);
}

void CPrmEditView::OnPrint(wxCommandEvent& event) {
  // The document manager prints.
  event.Skip();
}

void CPrmEditView::OnWriteChanged(wxCommandEvent&) { RunWriteCommand(kCmdWriteChanged, kWriteChanged); }
void CPrmEditView::OnWriteAll(wxCommandEvent&) { RunWriteCommand(kCmdWriteAllShown, kWriteAllShown); }
void CPrmEditView::OnWriteDiffer(wxCommandEvent&) {
  RunWriteCommand(kCmdWriteDifferFromFactory, kWriteDifferFromFactory);
}
void CPrmEditView::OnRead(wxCommandEvent&) { RunReadCommand(); }
void CPrmEditView::OnInitMode(wxCommandEvent&) { RunInitModeCommand(); }

void CPrmEditView::OnCompare(wxCommandEvent&) {
  if (!CheckDriveKind()) return;
  if (CFncComparePage* page = GetComparePage()) page->CompareWithDrive();
}

void CPrmEditView::OnInitializeData(wxCommandEvent&) {
  if (!GetSheet() || GetSheet()->GetActiveIndex() != 0 || !m_pages[0]) return;
  wxCommandEvent command(wxEVT_MENU, kCmdChartInitialize);
  wxPostEvent(m_pages[0], command);
}

void CPrmEditView::OnConcealLevel1(wxCommandEvent&) {
  if (shell::ShellServices* services = Services(); services && services->RequestConcealLevel(1)) RefreshChart();
}

void CPrmEditView::OnConcealLevel2(wxCommandEvent&) {
  if (shell::ShellServices* services = Services(); services && services->RequestConcealLevel(2)) RefreshChart();
}

void CPrmEditView::OnSearch(wxCommandEvent&) {
  if (!RunTemplateDialog(GetFrame(), kDlgSearch, &m_searchText, kIdSearchText)) return;
  if (CPrmChartEditPage* chart = GetChartPage()) chart->FindByTitle(m_searchText);
}

void CPrmEditView::OnUndo(wxCommandEvent&) { OnEditUndo(); }

void CPrmEditView::OnUpdateUndo(wxUpdateUIEvent& event) {
  // Without this the document manager asks its command processor, which
  // never holds the table's edits, and the menu item and Ctrl+Z stay dead.
  // A value being typed is an edit Undo gives up.
  const CPrmChartEditPage* chart = ActiveChartPage();
  event.Enable(chart && (chart->EditOpen() || chart->CanUndo()));
}

void CPrmEditView::OnUpdateSave(wxUpdateUIEvent& event) {
  // A value still being typed into the table is a change Save takes first,
  // so Save is offered as for the set changed already.
  const CPrmEditDoc* doc = GetPrmDocument();
  const CPrmChartEditPage* chart = GetChartPage();
  event.Enable(doc && (!doc->AlreadySaved() || (chart && chart->EditOpen())));
}
