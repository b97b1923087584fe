#include "shell/tavrelapp.h"

#include <wx/cmdline.h>
#include <wx/filehistory.h>
#include <wx/print.h>
#include <wx/settings.h>

#include <algorithm>

#include "areas.h"
#include "countryinfo.h"
#include "dispatch/dispatch.h"
#include "filefilter.h"
#include "dialogs.h"
#include "lockfile.h"
#include "parvio.h"
#include "paths.h"
#include "registry.h"
#include "shell/aboutdlg.h"
#include "shell/core/connectionlistnotice.h"
#include "shell/core/appsettings.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/splashdlg.h"
#include "shell/tavreldoc.h"
#include "shell/wxmessageservice.h"
#include "stockids.h"
#include "textfile.h"
#include "textformat.h"
#include "wxresources.h"

void ReadMenuColor() {
  wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
  if (c.IsOk()) g_menuColor = static_cast<COLORREF>(c.Red() | (c.Green() << 8) | (c.Blue() << 16));
}

CTavrelApp* GetTavrelApp() { return dynamic_cast<CTavrelApp*>(wxApp::GetInstance()); }

namespace {

constexpr const char* kRecentFileKey = "HKEY_CURRENT_USER\\Software\\Marvane\\Tavrel\\Recent File List";
constexpr const char* kClassesRoot = "HKEY_CLASSES_ROOT\\";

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

}  // namespace

wxBEGIN_EVENT_TABLE(CTavrelApp, wxApp)
  EVT_MENU(wxID_ABOUT, CTavrelApp::OnAppAbout)
wxEND_EVENT_TABLE()

CTavrelApp::CTavrelApp() {
  SetDefaultMessageService(std::make_unique<CWxMessageService>());
  platform::ui::SetLoadFailureReport([](const platform::ui::LoadFailure& failure) {
    if (failure.controlId == 0) {
      MsgBoxIdText(shell::kTxtWindowNotLoaded,
                   platform::CheckedFormat(LangText(shell::kTxtWindowNotLoaded), "Window %d cannot be opened.", "d",
                                           failure.templateId),
                   MB_OK | MB_ICONERROR);
      return;
    }
    MsgBoxIdText(shell::kTxtControlNotLoaded,
                 platform::CheckedFormat(LangText(shell::kTxtControlNotLoaded), "Window %d lacks control %d.", "dd",
                                         failure.templateId, failure.controlId),
                 MB_OK | MB_ICONERROR);
  });
  platform::SetTooLargeSettingsNotice([](const char* file) {
    // Met on any thread: the message waits for the window thread.
    if (!wxTheApp) return;
    wxTheApp->CallAfter([path = std::string(file)] {
      MsgBoxIdText(shell::kTxtSettingsFileTooLarge,
                   platform::CheckedFormat(LangText(shell::kTxtSettingsFileTooLarge),
                                           "The settings file %s is too large to be one and was not read.", "s",
                                           path.c_str()),
                   MB_OK | MB_ICONINFORMATION);
    });
  });
}

CTavrelApp::~CTavrelApp() {
  platform::SetTooLargeSettingsNotice(nullptr);
  ExitInstance();
}

void CTavrelApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const {
  try {
    wxApp::CallEventHandler(handler, functor, event);
  } catch (const platform::dispatch::DispatchException& e) {
    shell::ShowDispatchError(e.dispid(), e.result());
  }
}

int CTavrelApp::OnExit() {
  ExitInstance();
  return wxApp::OnExit();
}

BOOL CTavrelApp::InitInstance() {
  m_quitRequested = false;
  shell::ForgetDamagedListNotice();
  LoadLanguageModule();
  if (!TakeInstanceLock()) return FALSE;
  ShowSplash();
  ReadMenuColor();
  m_docManager = new CTavrelDocManager;
  m_docManager->SetHooks({[this] { OnFileNew(); }, [this] { PromptOpenFile(wxEmptyString); },
                          [this](const wxString& path) { return OpenDocumentFile(path); }});
  LoadRecentFiles();
  m_workBuffer.reset(new unsigned char[shell::kWorkBufferBytes]);
  LoadTrialRunSwitch();
  RegisterTemplates();
  if (!CreateMainFrame()) return FALSE;
  if (!ProcessCommandLine()) {
    m_mainFrame->Destroy();
    m_mainFrame.Release();
    return FALSE;
  }
  m_mainFrame->DragAcceptFiles(true);
  m_mainFrame->RestorePlacement(shell::kShowNormal);
  m_mainFrame->Update();
  // The splash window came first; the main window must not cover it, now
  // nor when it comes up again before the splash window closes.
  CSplashDlg::KeepInFrontOf(m_mainFrame.get());
  return TRUE;
}

int CTavrelApp::ExitInstance() {
  CSplashDlg::CloseActive();
  if (m_docManager) {
    SaveRecentFiles();
    delete m_docManager;
    m_docManager = nullptr;
  }
  m_mainFrame.Release();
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
  LoadInverterTypes();
  for (const WindowKind& kind : AllWindowKinds()) {
    CTavrelDocTemplate* tmpl = m_docManager->AddKind(kind);
    if (kind.shellIcon < 0) continue;
    RegisterShellFileTypes(tmpl);
    SetDefaultIcon(kind.shellIcon, tmpl);
  }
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
  m_docManager->SetParentFrame(frame);
  frame->SetTrialRunEnabled(m_trialRunEnabled != 0);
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
  wxDocument* doc = file.empty() ? nullptr : OpenDocumentFile(file);
  if (!file.empty() && !doc && !m_openFailureTold)
    MsgBoxIdCaption(shell::kTxtOpenFailed, shell::kTxtFileNotFound, MB_OK | MB_ICONINFORMATION);
  // A file that opens no window (missing, damaged, refused: told above)
  // leaves the program as a plain start does, not gone: the user who
  // opened it by a double click is left with the main window. A print-only
  // start has nothing to print and ends.
  if (!doc) {
    if (print && !file.empty()) return false;
    if (ReadSettingInt("Pelvok", "InitialMenu", 1) != 0) PostCommand(m_mainFrame, shell::kCmdLauncher);
    return true;
  }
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
  return m_docManager ? m_docManager->FindTemplateByExt(ext) : nullptr;
}

wxDocument* CTavrelApp::OpenNewDocument(wxDocTemplate* tmpl) {
  return m_docManager ? m_docManager->OpenNewDocument(tmpl) : nullptr;
}

wxDocument* CTavrelApp::OpenDocumentFile(const wxString& pathIn) {
  m_openFailureTold = false;
  std::string path = platform::NativePath(pathIn.utf8_string());
  if (!platform::FileExists(path) || platform::IsDirectory(path)) {
    // Named, as a start from the command line or a shortcut shows no other
    // word of which file was meant.
    MsgBoxIdText(shell::kTxtFileNotFound, LangText(shell::kTxtFileNotFound) + "\n" + path,
                 MB_OK | MB_ICONINFORMATION);
    m_openFailureTold = true;
    return nullptr;
  }
  wxString found = wxString::FromUTF8(path);
  wxString ext = ExtensionOf(found);
  // A file its kind refuses gets no window, and the kind's open window
  // keeps what it holds: one message has said why.
  if (CTavrelDocTemplate* kind = FindTemplateByExt(ext); kind && kind->RefusesFile(found)) {
    m_openFailureTold = true;
    return nullptr;
  }
  if (IsOneOf(ext, {shell::kExtRealTrace, shell::kExtHistTrace, shell::kExtDriveMonitor})) {
    CTavrelDocTemplate* tmpl = FindTemplateByExt(ext);
    if (tmpl && tmpl->HasOpenDocument()) return ReuseOpenDocument(tmpl, found);
  } else if (IsOneOf(ext, {shell::kExtParameterOld, shell::kExtParameter})) {
    int kind = -1, type = m_fileType;
    srvPrd_File_Chk(path.c_str(), &kind, &type, nullptr, nullptr);
    SetFileType(type);
    // A file that is no parameter file gets no window: one message says
    // why, before the framework would make a window for it.
    if (const int status = ParaFileComplete(path.c_str()); status < 0) {
      MsgBox(shell::ErrorText(status), MB_OK | MB_ICONERROR);
      m_openFailureTold = true;
      return nullptr;
    }
    // A parameter document that cannot read its file has told why.
    wxDocument* doc = OpenWithFramework(found, ext);
    m_openFailureTold = doc == nullptr;
    return doc;
  }
  return OpenWithFramework(found, ext);
}

wxDocument* CTavrelApp::ReuseOpenDocument(CTavrelDocTemplate* tmpl, const wxString& path) {
  wxDocument* doc = tmpl->FirstDocument();
  if (!doc->OnSaveModified()) return doc;
  // The document takes the new name only when it holds the new file, so
  // that a later save never writes the old contents over that file.
  // Opening the file updates the views once; a second update would ask the
  // questions a view asks about a newly loaded file again.
  if (doc->OnOpenDocument(path)) {
    doc->SetFilename(path, true);
    m_docManager->AddFileToHistory(path);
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
  filter += LangText(shell::kTxtAllFilesFilter);

  FileRequest request;
  request.filter = WxFilter(filter);
  auto* front = m_docManager ? dynamic_cast<CTavrelDoc*>(m_docManager->GetCurrentDocument()) : nullptr;
  // The dialog starts on the files of the window in front.
  auto* frontKind = front ? dynamic_cast<CTavrelDocTemplate*>(front->GetDocumentTemplate()) : nullptr;
  if (frontKind)
    request.filterIndex = platform::FilterIndexOfExtension(request.filter, frontKind->GetFilterExt().utf8_string());
  request.folder = front && !front->OpenFolder().empty() ? front->OpenFolder() : GetExeFolder();
  request.fileName = ext.empty() ? std::string("*.fnc") : "*" + ext.utf8_string();
  request.overwritePrompt = true;
  std::string chosen = GetMessageService().ChooseFile(request);
  if (chosen.empty()) return;

  int kind = -1, type = m_fileType;
  srvPrd_File_Chk(chosen.c_str(), &kind, &type, nullptr, nullptr);
  SetFileType(type);
  if (!OpenDocumentFile(wxString::FromUTF8(chosen)) && m_mainFrame && !m_openFailureTold)
    MsgBoxIdCaption(shell::kTxtOpenFailed, shell::kTxtFileNotFound, MB_OK | MB_ICONINFORMATION);
}

wxString CTavrelApp::PromptSaveAsName(wxDocument* doc, const std::string& folderWithoutFile) {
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
  // A document with a path (an automatic-save file, the file it was opened
  // from or last saved to) offers that file; a new one, whose name is only
  // its untitled name, offers its title.
  auto* own = dynamic_cast<CTavrelDoc*>(doc);
  const std::string current = (own ? own->SaveAsProposal() : doc->GetFilename()).utf8_string();
  if (!platform::FolderOf(current).empty()) {
    request.folder = platform::FolderOf(current);
    request.fileName = platform::FileNameOf(current);
  } else {
    request.folder = folderWithoutFile;
    request.fileName = doc->GetTitle().utf8_string();
  }
  request.overwritePrompt = true;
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

void CTavrelApp::LoadTrialRunSwitch() { m_trialRunEnabled = ReadAppIniInt("TrialRun", "Enable", 0); }
