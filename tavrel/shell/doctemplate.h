// A window kind of the application: a document template with its resource
// id, whose document strings come from the language text of the same id
// ("title\nname\nnew name\nfilter name\nfilter extension\nfile type id\n
// file type name"). The filter extension, by which the kind is found, is
// fixed by the program.
//
// Every kind shows its views in a CChildFrame: the template makes the frame
// before it calls the view's OnCreate, so a view only builds its own window
// inside GetFrame().
#pragma once

#include <wx/docview.h>
#include <wx/mdi.h>
#include <wx/weakref.h>

#include <functional>

#include "shell/windowkind.h"

namespace shell {
class ShellServices;
}

class CTavrelDocTemplate : public wxDocTemplate {
 public:
  enum DocString {
    kWindowTitle = 0,
    kDocName = 1,
    kFileNewName = 2,
    kFilterName = 3,
    kFilterExt = 4,
    kRegFileTypeId = 5,
    kRegFileTypeName = 6,
  };

  CTavrelDocTemplate(wxDocManager* manager, const WindowKind& kind);

  int GetResourceId() const { return m_resourceId; }
  int GetShellIcon() const { return m_shellIcon; }
  const wxString& GetFilterExt() const { return m_filterExt; }
  bool IsWindowOnly() const { return m_windowOnly; }
  // Whether the kind refuses a file before any window opens for it (the
  // reason told to the user).
  bool RefusesFile(const wxString& path) const { return m_refusesFile && m_refusesFile(path.utf8_string()); }
  // One of the document strings, "" when the module has none.
  wxString GetDocString(DocString index) const;

  // The documents of this kind now open, and the first of them.
  bool HasOpenDocument() const { return FirstDocument() != nullptr; }
  wxDocument* FirstDocument() const;

  // Title of the next new document: the document name and a count.
  wxString NextUntitledTitle();

  wxView* CreateView(wxDocument* doc, long flags = 0) override;

 private:
  int m_resourceId;
  wxString m_filterExt;
  bool m_windowOnly;
  int m_shellIcon;
  bool (*m_refusesFile)(const std::string& path);
  int m_untitledCount = 0;
};

// The document manager of the application: it keeps the window kinds,
// names new documents by their kind, makes their windows children of its
// parent frame, and hands the platform's new, open and recent-file
// commands to the hooks the application sets.
class CTavrelDocManager : public wxDocManager {
 public:
  struct Hooks {
    std::function<void()> fileNew;                        // the platform's file new
    std::function<void()> fileOpen;                       // the platform's file open: the open dialog
    std::function<wxDocument*(const wxString&)> openFile;  // a recent or dropped file; null on failure
  };

  CTavrelDocManager();

  void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }
  const Hooks& GetHooks() const { return m_hooks; }
  // The main window, whose children the views' frames are.
  void SetParentFrame(wxMDIParentFrame* frame) { m_parent = frame; }
  wxMDIParentFrame* GetParentFrame() const { return m_parent.get(); }
  // The parent frame's services; null without one.
  shell::ShellServices* Services() const;

  // Registers a window kind.
  CTavrelDocTemplate* AddKind(const WindowKind& kind);
  // The first kind whose filter extension is ext (any case), or null.
  CTavrelDocTemplate* FindTemplateByExt(const wxString& ext) const;
  bool IsKindOpen(const wxString& ext) const;

  wxString MakeNewDocumentName() override;
  wxFileHistory* OnCreateFileHistory() override;
  // The view the file commands (Save, Save As, Close, Print) act on: the
  // view last activated, or else the view of the window in front. The
  // framework forgets the active view whenever a window reports its
  // deactivation, and with more than one window open its commands would
  // then do nothing at all although a window is in front.
  wxView* GetCurrentView() const override;

  // A new document of a kind, as the framework's file-new makes it; null
  // when it could not be made.
  wxDocument* OpenNewDocument(wxDocTemplate* tmpl);
  // A file opened as a document of a kind; an open document of that path is
  // activated instead. Null on failure.
  wxDocument* OpenDocumentWith(wxDocTemplate* tmpl, const wxString& path);

 private:
  void OnFileNew(wxCommandEvent& event);
  void OnFileOpen(wxCommandEvent& event);
  void OnRecentFile(wxCommandEvent& event);
  // Print and Print Preview of the view in front, through the print dialog
  // every window prints through. What the user chose there is kept as the
  // page setup for the next job of any window.
  void OnPrint(wxCommandEvent& event);
  void OnPreview(wxCommandEvent& event);

  wxDocument* m_creating = nullptr;
  Hooks m_hooks;
  wxWeakRef<wxMDIParentFrame> m_parent;

  wxDECLARE_EVENT_TABLE();
};
