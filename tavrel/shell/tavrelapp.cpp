#include "tavrelapp.h"

#include <wx/cmdline.h>
#include <wx/filehistory.h>
#include <wx/print.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstring>

#include "aboutdlg.h"
#include "appsettings.h"
#include "countryinfo.h"
#include "doctemplate.h"
#include "lockfile.h"
#include "mainframe.h"
#include "messages.h"
#include "parvio.h"
#include "paths.h"
#include "pendingdoc.h"
#include "pendingview.h"
#include "registry.h"
#include "shellids.h"
#include "splashdlg.h"
#include "stockids.h"
#include "trace/htmdoc.h"
#include "trace/htmview.h"
#include "trace/rtmdoc.h"
#include "trace/rtmview.h"
#include "wxresources.h"

COLORREF g_menuColor = 0xC0C0C0;

void ReadMenuColor() {
  wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
  if (c.IsOk()) g_menuColor = static_cast<COLORREF>(c.Red() | (c.Green() << 8) | (c.Blue() << 16));
}

CTavrelApp* GetTavrelApp() { return dynamic_cast<CTavrelApp*>(wxApp::GetInstance()); }

namespace {

constexpr const char* kRecentFileKey = "HKEY_CURRENT_USER\\Software\\Marvane\\Tavrel\\Recent File List";
constexpr const char* kClassesRoot = "HKEY_CLASSES_ROOT\\";
constexpr int kDefaultInverterCount = 6;

// The extension of a file name from its last dot (".RTM"), "" without one.
wxString ExtensionOf(const wxString& path) {
  wxString name = path.AfterLast('/');
  int dot = name.Find('.', true);
  return dot == wxNOT_FOUND ? wxString() : name.Mid(dot);
}

bool IsOneOf(const wxString& ext, std::initializer_list<const char*> exts) {
  return std::any_of(exts.begin(), exts.end(), [&](const char* e) { return ext.IsSameAs(e, false); });
}

// A filter written the platform's way ends in "||"; wx wants no empty
// entries at the end.
std::string WxFilter(std::string filter) {
  while (!filter.empty() && filter.back() == '|') filter.pop_back();
  return filter;
}

void PostCommand(wxWindow* target, int id) {
  if (!target) return;
  wxCommandEvent event(wxEVT_MENU, platform::ui::ToWxId(id));
  event.SetEventObject(target);
  wxPostEvent(target, event);
}

struct WindowKind {
  int resourceId;
  const char* ext;
  wxClassInfo* docClass;
  wxClassInfo* viewClass;
  bool windowOnly;
};

}  // namespace

wxBEGIN_EVENT_TABLE(CTavrelApp, wxApp)
  EVT_MENU(wxID_ABOUT, CTavrelApp::OnAppAbout)
wxEND_EVENT_TABLE()

CTavrelApp::CTavrelApp() = default;

CTavrelApp::~CTavrelApp() { ExitInstance(); }

int CTavrelApp::OnExit() {
  ExitInstance();
  return wxApp::OnExit();
}

BOOL CTavrelApp::InitInstance() {
  m_quitRequested = false;
  LoadLanguageModule();
  if (!TakeInstanceLock()) return FALSE;
  ShowSplash();
  ReadMenuColor();
  m_docManager = new CTavrelDocManager;
  LoadRecentFiles();
  m_workBuffer.reset(new unsigned char[shell::kWorkBufferBytes]);
  LoadTrialRunSwitch();
  RegisterTemplates();
  if (!CreateMainFrame()) return FALSE;
  if (!ProcessCommandLine()) {
    m_mainFrame->Destroy();
    m_mainFrame = nullptr;
    return FALSE;
  }
  m_mainFrame->DragAcceptFiles(true);
  m_mainFrame->RestorePlacement(shell::kShowNormal);
  m_mainFrame->Update();
  return TRUE;
}

int CTavrelApp::ExitInstance() {
  CSplashDlg::CloseActive();
  if (m_docManager) {
    SaveRecentFiles();
    delete m_docManager;
    m_docManager = nullptr;
  }
  m_mainFrame = nullptr;
  if (m_instanceMutex) m_instanceMutex->Release();
  m_instanceMutex.reset();
  m_workBuffer.reset();
  m_langModule.reset();
  return 0;
}

bool CTavrelApp::LoadLanguageModule() {
  CCountryInfo country(1);
  m_langDllName = country.DllName();
  if (m_langDllName.size() >= MAX_PATH) m_langDllName.clear();
  m_langModule = country.LoadResourceDll();
  if (m_langModule) {
    platform::ui::InstallResources(m_langModule);
    return true;
  }
  char text[600] = "";
  country.GetLoadErrorText(text, sizeof text);
  InfoBox(text);
  // The main frame's own resources come from the module, so start-up stops
  // when it builds the frame; the request ends the loop should it get there.
  m_quitRequested = true;
  CallAfter([this] { ExitMainLoop(); });
  return false;
}

bool CTavrelApp::TakeInstanceLock() {
  m_instanceMutex = std::make_unique<platform::NamedMutex>(shell::kInstanceMutex);
  if (m_instanceMutex->TryAcquire()) return true;
  m_instanceMutex.reset();
  InfoBoxId(shell::kTxtAlreadyRunning);
  m_quitRequested = true;
  CallAfter([this] { ExitMainLoop(); });
  return false;
}

void CTavrelApp::ShowSplash() {
  if (!m_langModule) return;
  CSplashDlg::ShowSplash();
}

void CTavrelApp::RegisterTemplates() {
  // Kinds whose windows this version does not have yet open a window that
  // says so (CPendingDoc, CPendingView); each is replaced when it lands.
  const WindowKind parameter{shell::kTplParameter, shell::kExtParameter, CLASSINFO(CPendingDoc),
                             CLASSINFO(CPendingView), false};
  const WindowKind others[] = {
      {shell::kTplRealTrace, shell::kExtRealTrace, CLASSINFO(CRtmDoc), CLASSINFO(CRtmView), false},
      {shell::kTplHistTrace, shell::kExtHistTrace, CLASSINFO(CHtmDoc), CLASSINFO(CHtmView), false},
      {shell::kTplDriveMonitor, shell::kExtDriveMonitor, CLASSINFO(CPendingDoc), CLASSINFO(CPendingView), true},
      {shell::kTplTrialRun, shell::kExtTrialRun, CLASSINFO(CPendingDoc), CLASSINFO(CPendingView), true},
      {shell::kTplMultiMonitor, shell::kExtMultiMonitor, CLASSINFO(CPendingDoc), CLASSINFO(CPendingView), true},
      {shell::kTplLauncher, shell::kExtLauncher, CLASSINFO(CPendingDoc), CLASSINFO(CPendingView), true},
  };
  auto* parameterTemplate = new CTavrelDocTemplate(m_docManager, parameter.resourceId, parameter.ext,
                                                   parameter.docClass, parameter.viewClass, parameter.windowOnly);
  LoadInverterTypes();
  RegisterShellFileTypes(parameterTemplate);
  SetDefaultIcon(4, parameterTemplate);
  for (const WindowKind& k : others)
    new CTavrelDocTemplate(m_docManager, k.resourceId, k.ext, k.docClass, k.viewClass, k.windowOnly);
}

void CTavrelApp::RegisterShellFileTypes(CTavrelDocTemplate* tmpl) {
  wxString typeId = tmpl->GetDocString(CTavrelDocTemplate::kRegFileTypeId);
  if (typeId.empty()) return;
  using platform::Registry;
  std::string id = typeId.utf8_string();
  std::string program = platform::ProgramFolder() + platform::ProgramFileName();
  Registry::WriteString(kClassesRoot + tmpl->GetFilterExt().utf8_string(), "@", id);
  Registry::WriteString(kClassesRoot + id, "@",
                        tmpl->GetDocString(CTavrelDocTemplate::kRegFileTypeName).utf8_string());
  Registry::WriteString(kClassesRoot + id + "\\shell\\open\\command", "@", "\"" + program + "\" \"%1\"");
}

void CTavrelApp::SetDefaultIcon(int iconIndex, CTavrelDocTemplate* tmpl) {
  if (!tmpl) return;
  std::string iconFile = platform::ProgramFolder() + m_langDllName;
  size_t icons = m_langModule ? m_langModule->Entries("icon").size() : 0;
  int index = iconIndex >= 0 && static_cast<size_t>(iconIndex) < icons ? iconIndex : 0;
  wxString typeId = tmpl->GetDocString(CTavrelDocTemplate::kRegFileTypeId);
  if (typeId.empty()) return;
  platform::Registry::WriteString(kClassesRoot + typeId.utf8_string() + "\\DefaultIcon", "@",
                                  iconFile + "," + std::to_string(index));
}

bool CTavrelApp::CreateMainFrame() {
  auto* frame = new CMainFrame;
  if (!frame->Create(m_docManager)) {
    delete frame;
    return false;
  }
  m_mainFrame = frame;
  SetTopWindow(frame);
  return true;
}

bool CTavrelApp::ProcessCommandLine() {
  wxString file;
  bool print = false;
  for (int i = 1; i < argc; ++i) {
    wxString arg = argv[i];
    if (arg.IsSameAs("/p", false) || arg.IsSameAs("-p", false)) print = true;
    else if (file.empty()) file = arg;
  }
  if (file.empty()) {
    if (ReadSettingInt("Pelvok", "InitialMenu", 1) != 0) PostCommand(m_mainFrame, shell::kCmdLauncher);
    return true;
  }
  wxDocument* doc = OpenDocumentFile(file);
  if (!doc) return false;
  if (!print) return true;
  // A print-only start prints the file and ends the program.
  if (wxView* view = doc->GetFirstView()) {
    std::unique_ptr<wxPrintout> printout(view->OnCreatePrintout());
    wxPrinter printer;
    if (printout) printer.Print(m_mainFrame, printout.get(), false);
  }
  doc->DeleteAllViews();
  return false;
}

void CTavrelApp::LoadRecentFiles() {
  for (int i = shell::kRecentFiles; i >= 1; --i) {
    std::string path;
    if (platform::Registry::ReadString(kRecentFileKey, "File" + std::to_string(i), path) && !path.empty())
      m_docManager->AddFileToHistory(wxString::FromUTF8(path));
  }
}

void CTavrelApp::SaveRecentFiles() {
  size_t count = m_docManager->GetHistoryFilesCount();
  if (count == 0 && !platform::Registry::KeyExists(kRecentFileKey)) return;
  for (int i = 1; i <= shell::kRecentFiles; ++i) {
    std::string name = "File" + std::to_string(i);
    if (static_cast<size_t>(i) <= count)
      platform::Registry::WriteString(kRecentFileKey, name, m_docManager->GetHistoryFile(i - 1).utf8_string());
    else
      platform::Registry::DeleteValue(kRecentFileKey, name);
  }
}

// --- window kinds and documents ----------------------------------------

CTavrelDocTemplate* CTavrelApp::FindTemplateByExt(const wxString& ext) const {
  if (!m_docManager) return nullptr;
  for (wxDocTemplate* t : m_docManager->GetTemplatesVector()) {
    auto* tmpl = dynamic_cast<CTavrelDocTemplate*>(t);
    if (tmpl && tmpl->GetFilterExt().IsSameAs(ext, false)) return tmpl;
  }
  return nullptr;
}

wxDocument* CTavrelApp::OpenNewDocument(wxDocTemplate* tmpl) {
  return m_docManager ? m_docManager->OpenNewDocument(tmpl) : nullptr;
}

wxDocument* CTavrelApp::OpenDocumentFile(const wxString& pathIn) {
  std::string path = platform::NativePath(pathIn.utf8_string());
  if (!platform::FileExists(path) || platform::IsDirectory(path)) {
    InfoBoxId(shell::kTxtFileNotFound);
    return nullptr;
  }
  wxString found = wxString::FromUTF8(path);
  wxString ext = ExtensionOf(found);
  if (IsOneOf(ext, {shell::kExtRealTrace, shell::kExtHistTrace, shell::kExtDriveMonitor})) {
    CTavrelDocTemplate* tmpl = FindTemplateByExt(ext);
    if (tmpl && tmpl->HasOpenDocument()) return ReuseOpenDocument(tmpl, found);
  } else if (IsOneOf(ext, {shell::kExtParameterOld, shell::kExtParameter})) {
    int kind = -1, type = m_fileType;
    srvPrd_File_Chk(path.c_str(), &kind, &type, nullptr, nullptr);
    SetFileType(type);
  }
  return OpenWithFramework(found, ext);
}

wxDocument* CTavrelApp::ReuseOpenDocument(CTavrelDocTemplate* tmpl, const wxString& path) {
  wxDocument* doc = tmpl->FirstDocument();
  if (!doc->OnSaveModified()) return doc;
  // The document takes the new name only when it holds the new file, so
  // that a later save never writes the old contents over that file.
  if (doc->OnOpenDocument(path)) {
    doc->SetFilename(path, true);
    m_docManager->AddFileToHistory(path);
    doc->UpdateAllViews();
  }
  return doc;
}

wxDocument* CTavrelApp::OpenWithFramework(const wxString& path, const wxString& ext) {
  CTavrelDocTemplate* tmpl = FindTemplateByExt(ext);
  // Parameter files of the older kind open as parameter documents.
  if (!tmpl && ext.IsSameAs(shell::kExtParameterOld, false)) tmpl = FindTemplateByExt(shell::kExtParameter);
  return tmpl && m_docManager ? m_docManager->OpenDocumentWith(tmpl, path) : nullptr;
}

void CTavrelApp::PromptOpenFile(const wxString& ext) {
  std::string filter;
  if (ext.empty()) filter = LangText(shell::kTxtOpenFilter);
  else if (ext.IsSameAs(shell::kExtParameter, false)) filter = LangText(shell::kTxtOpenFilterFnc2);
  filter += shell::kAllFilesFilter;

  FileRequest request;
  request.filter = WxFilter(filter);
  request.folder = GetExeFolder();
  request.fileName = ext.empty() ? std::string("*.fnc") : "*" + ext.utf8_string();
  request.overwritePrompt = true;
  request.owner = m_mainFrame;
  std::string chosen = GetMessageService().ChooseFile(request);
  if (chosen.empty()) return;

  int kind = -1, type = m_fileType;
  srvPrd_File_Chk(chosen.c_str(), &kind, &type, nullptr, nullptr);
  SetFileType(type);
  if (!OpenDocumentFile(wxString::FromUTF8(chosen)) && m_mainFrame)
    MsgBoxIdCaption(shell::kTxtOpenFailed, shell::kTxtFileNotFound, MB_OK | MB_ICONINFORMATION);
}

wxString CTavrelApp::PromptSaveAsName(wxDocument* doc) {
  if (!doc) return {};
  auto* tmpl = dynamic_cast<CTavrelDocTemplate*>(doc->GetDocumentTemplate());
  wxString ext = tmpl ? tmpl->GetFilterExt() : wxString();
  wxString filterName = tmpl ? tmpl->GetDocString(CTavrelDocTemplate::kFilterName) : wxString();

  FileRequest request;
  request.save = true;
  request.filter = WxFilter((filterName + "|*" + ext).utf8_string() + LangText(shell::kTxtSaveFilterTail));
  wxString bareExt = ext;
  bareExt.Replace(".", "");
  request.defaultExt = bareExt.utf8_string();
  request.fileName = doc->GetTitle().utf8_string();
  request.overwritePrompt = true;
  request.owner = m_mainFrame;
  std::string chosen = GetMessageService().ChooseFile(request);
  if (chosen.empty()) return {};

  wxString path = wxString::FromUTF8(chosen);
  if (ExtensionOf(path).IsSameAs(".CSV", false) &&
      MsgBoxIdCaption(shell::kTxtCsvQuestion, shell::kTxtCsvCaption, MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL)
    return {};
  return path;
}

void CTavrelApp::OnFileNew() { PostCommand(m_mainFrame, shell::kCmdNewFncData); }

void CTavrelApp::OnAppAbout(wxCommandEvent&) {
  CAboutDlg dlg(m_mainFrame);
  dlg.ShowModal();
}

// --- settings of the installation -----------------------------------------

void CTavrelApp::LoadInverterTypes() {
  m_inverterTypeCount =
      std::clamp(ReadAppIniInt("InverterType", "NumOfInverter", kDefaultInverterCount), 0, shell::kMaxInverterTypes);
  m_inverterTypeEnabled.fill(0);
  for (int n = 0; n < m_inverterTypeCount; ++n) {
    std::string key = "Inverter" + std::to_string(n);
    std::string name = ReadAppIniString("InverterType", key.c_str());
    auto& slot = m_inverterTypeNames[n];
    slot.fill('\0');
    std::memcpy(slot.data(), name.data(), std::min(name.size(), slot.size() - 1));
    m_inverterTypeEnabled[n] = ReadAppIniInt("EnableInverter", key.c_str(), 1) != 0 ? 1 : 0;
  }
}

int CTavrelApp::GetInverterType(int index, char* name, int* enabled) const {
  if (index < 0 || index >= m_inverterTypeCount) return 0;
  if (name) std::memcpy(name, m_inverterTypeNames[index].data(), m_inverterTypeNames[index].size());
  if (enabled) *enabled = m_inverterTypeEnabled[index];
  return 1;
}

void CTavrelApp::LoadTrialRunSwitch() { m_trialRunEnabled = ReadAppIniInt("TrialRun", "Enable", 0); }
