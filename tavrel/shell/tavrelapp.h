// The application object: start-up and shut-down, the process-wide
// resources other windows borrow (language module, work buffer, file type,
// trial-run switch, inverter types), the window kinds found by extension,
// and the shared open and save-as dialogs.
#pragma once

#include <wx/app.h>
#include <wx/weakref.h>

#include <memory>
#include <string>

#include "shell/core/appstate.h"
#include "shell/core/invertertypes.h"
#include "shell/mainframe.h"
#include "wintypes.h"

class CTavrelDocManager;
class CTavrelDocTemplate;
class wxDocTemplate;
class wxDocument;
namespace platform {
class NamedMutex;
class ResourceModule;
}  // namespace platform

// Reads g_menuColor (shell/core/appstate.h) from the system colours again.
void ReadMenuColor();

class CTavrelApp : public wxApp {
 public:
  CTavrelApp();
  ~CTavrelApp() override;

  bool OnInit() override { return InitInstance() != FALSE; }
  int OnExit() override;
  // Every event handler runs here. A call the graph control's dispatch
  // layer refuses ends the handler with a message instead of ending the
  // program.
  void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;

  // Start-up in its fixed order; FALSE ends the program.
  BOOL InitInstance();
  // Releases what start-up took. Safe to call more than once.
  int ExitInstance();

  // Opens a file as a document of the kind its extension names; a trace or
  // drive-monitor file goes into the open window of its kind. Null when the
  // file is missing or could not be opened.
  wxDocument* OpenDocumentFile(const wxString& path);
  // The first window kind whose filter extension is ext (any case), or null.
  CTavrelDocTemplate* FindTemplateByExt(const wxString& ext) const;
  // Registers the window kinds of every area (tavrel/areas.h).
  void RegisterTemplates();
  // A new document of a kind; null when none came into being.
  wxDocument* OpenNewDocument(wxDocTemplate* tmpl);
  // The shared open dialog; ext "" offers every parameter and trace file.
  void PromptOpenFile(const wxString& ext);
  // The shared save-as dialog for a document; the chosen path, or "".
  // folderWithoutFile: where the dialog starts for a document that has no
  // file yet.
  wxString PromptSaveAsName(wxDocument* doc, const std::string& folderWithoutFile = {});
  // The platform's file-new: new function-code data in the main window.
  void OnFileNew();

  unsigned char* GetWorkBuffer() { return m_workBuffer.get(); }
  void SetFileType(int type) { m_fileType = type; }
  int GetFileType() const { return m_fileType; }

  void LoadInverterTypes() { m_inverterTypes.Load(); }
  int GetInverterTypeCount() const { return m_inverterTypes.Count(); }
  // 0 when index is not below the count; else copies the name (at most 19
  // characters and a NUL) and the enabled flag where asked, and returns 1.
  int GetInverterType(int index, char* name, int* enabled) const {
    return m_inverterTypes.Get(index, name, enabled);
  }

  void LoadTrialRunSwitch();
  int IsTrialRunEnabled() const { return m_trialRunEnabled; }

  // Writes the shell icon of a document kind: the language module's icon
  // of that index, or 0 when the module has none there.
  void SetDefaultIcon(int iconIndex, CTavrelDocTemplate* tmpl);

  const std::string& GetLangDllName() const { return m_langDllName; }
  const std::shared_ptr<platform::ResourceModule>& GetLangModule() const { return m_langModule; }
  CTavrelDocManager* GetDocManager() const { return m_docManager; }
  // The main window; null before start-up made it and once it is gone.
  CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }

 private:
  bool LoadLanguageModule();
  bool TakeInstanceLock();
  void ShowSplash();
  void RegisterShellFileTypes(CTavrelDocTemplate* tmpl);
  bool CreateMainFrame();
  bool ProcessCommandLine();
  void LoadRecentFiles();
  void SaveRecentFiles();
  wxDocument* ReuseOpenDocument(CTavrelDocTemplate* tmpl, const wxString& path);
  wxDocument* OpenWithFramework(const wxString& path, const wxString& ext);
  void OnAppAbout(wxCommandEvent& event);

  std::shared_ptr<platform::ResourceModule> m_langModule;
  std::unique_ptr<unsigned char[]> m_workBuffer;
  std::string m_langDllName;
  int m_fileType = 0;
  bool m_openFailureTold = false;  // the last OpenDocumentFile told the user why it opened nothing
  int m_trialRunEnabled = 0;
  shell::InverterTypes m_inverterTypes;

  std::unique_ptr<platform::NamedMutex> m_instanceMutex;
  CTavrelDocManager* m_docManager = nullptr;
  wxWeakRef<CMainFrame> m_mainFrame;
  bool m_quitRequested = false;

  wxDECLARE_EVENT_TABLE();
};

// The running application object, for the views of the areas that need its
// file dialogs or process-wide resources; null when the running
// application is another (a test's own). The shell's own classes are
// handed what they need instead.
CTavrelApp* GetTavrelApp();
