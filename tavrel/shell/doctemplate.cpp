/*
 * Adapts the wx document-view framework to the program's window kinds. Each kind becomes a
 * template whose names come from a newline-separated resource string, and its views open in child
 * frames of the manager's MDI parent. The manager routes New, Open and recent-file commands to
 * hooks and names new documents per template while one is being created. It runs printing and
 * preview through the controls helpers, skipping documents that refuse printing.
 */
#include "shell/doctemplate.h"

#include <wx/docmdi.h>
#include <wx/filehistory.h>
#include <wx/mdi.h>
#include <wx/tokenzr.h>

#include <wx/app.h>
#include <wx/log.h>
#include <wx/print.h>

#include <memory>

#include "controls/printjob.h"
#include "shell/childframe.h"
#include "shell/tavreldoc.h"
#include "shell/core/shellids.h"
#include "shell/core/shellservices.h"
#include "wxresources.h"

namespace {

wxString DocStringOf(int resourceId, int index) {
  // The resource text is split at newlines with no escape character; an index past the last part
  // gives an empty string.
  wxArrayString parts = wxSplit(platform::ui::LoadText(resourceId), '\n', '\0');
  return index < static_cast<int>(parts.size()) ? parts[index] : wxString();
}

wxString OrDefault(const wxString& text, const wxString& def) { return text.empty() ? def : text; }

controls::PrintFile PrintFileOf(const wxDocument* document) {
  auto* doc = dynamic_cast<const CTavrelDoc*>(document);
  return doc ? doc->PrintFileOffered() : controls::PrintFile{};
}

bool RefusesPrint(wxDocument* document) {
  auto* doc = dynamic_cast<CTavrelDoc*>(document);
  return doc != nullptr && doc->RefusesPrintNow();
}

}  // namespace

// The filter name falls back to the document name and that to the extension; Mid(1) drops the
// extension's first character, and a window-only kind gets an invisible template.
CTavrelDocTemplate::CTavrelDocTemplate(wxDocManager* manager, const WindowKind& kind)
    : wxDocTemplate(manager,
                    OrDefault(DocStringOf(kind.templateId, kFilterName),
                              OrDefault(DocStringOf(kind.templateId, kDocName), kind.ext)),
                    wxString("*") + kind.ext, wxEmptyString, wxString(kind.ext).Mid(1),
                    OrDefault(DocStringOf(kind.templateId, kDocName), kind.ext),
                    OrDefault(DocStringOf(kind.templateId, kDocName), kind.ext), kind.docClass, kind.viewClass,
                    kind.windowOnly ? wxTEMPLATE_INVISIBLE : wxTEMPLATE_VISIBLE),
      m_resourceId(kind.templateId),
      m_filterExt(kind.ext),
      m_windowOnly(kind.windowOnly),
      m_shellIcon(kind.shellIcon),
      m_refusesFile(kind.refusesFile) {}

wxString CTavrelDocTemplate::GetDocString(DocString index) const { return DocStringOf(m_resourceId, index); }

wxDocument* CTavrelDocTemplate::FirstDocument() const {
  if (!GetDocumentManager()) return nullptr;
  for (wxDocument* doc : GetDocumentManager()->GetDocumentsVector())
    if (doc->GetDocumentTemplate() == this) return doc;
  return nullptr;
}

// Numbers are per template and only grow, e.g. the first two new documents get the name followed
// by 1 and 2; an empty name becomes Untitled.
wxString CTavrelDocTemplate::NextUntitledTitle() {
  wxString name = GetDocString(kDocName);
  if (name.empty()) name = "Untitled";
  return wxString::Format("%s%d", name, ++m_untitledCount);
}

// Returns null while the manager has no MDI parent frame, so no view is made before one exists.
wxView* CTavrelDocTemplate::CreateView(wxDocument* doc, long flags) {
  auto* manager = dynamic_cast<CTavrelDocManager*>(GetDocumentManager());
  wxMDIParentFrame* main = manager ? manager->GetParentFrame() : nullptr;
  if (!main) return nullptr;
  wxView* view = DoCreateView();
  if (!view) return nullptr;
  view->SetDocument(doc);
  auto* frame = new CChildFrame(doc, view, main);
  if (!view->OnCreate(doc, flags)) {
    delete view;  // takes its frame along
    return nullptr;
  }
  CChildFrame::UpdateFrameCounts(doc);
  frame->Show();
  frame->Activate();
  return view;
}

wxBEGIN_EVENT_TABLE(CTavrelDocManager, wxDocManager)
  EVT_MENU(wxID_NEW, CTavrelDocManager::OnFileNew)
  EVT_MENU(wxID_OPEN, CTavrelDocManager::OnFileOpen)
  EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, CTavrelDocManager::OnRecentFile)
  EVT_MENU(wxID_PRINT, CTavrelDocManager::OnPrint)
  EVT_MENU(wxID_PREVIEW, CTavrelDocManager::OnPreview)
wxEND_EVENT_TABLE()

CTavrelDocManager::CTavrelDocManager() : wxDocManager(0, false) { Initialize(); }

shell::ShellServices* CTavrelDocManager::Services() const {
  // Null when there is no parent frame or it does not implement ShellServices.
  return dynamic_cast<shell::ShellServices*>(m_parent.get());
}

CTavrelDocTemplate* CTavrelDocManager::AddKind(const WindowKind& kind) { return new CTavrelDocTemplate(this, kind); }

CTavrelDocTemplate* CTavrelDocManager::FindTemplateByExt(const wxString& ext) const {
  for (wxDocTemplate* t : GetTemplatesVector()) {
    auto* tmpl = dynamic_cast<CTavrelDocTemplate*>(t);
    // Extensions match regardless of case.
    if (tmpl && tmpl->GetFilterExt().IsSameAs(ext, false)) return tmpl;
  }
  return nullptr;
}

bool CTavrelDocManager::IsKindOpen(const wxString& ext) const {
  CTavrelDocTemplate* tmpl = FindTemplateByExt(ext);
  return tmpl && tmpl->HasOpenDocument();
}

wxView* CTavrelDocManager::GetCurrentView() const {
  // When the framework knows no current view, falls back to the view of the active MDI child.
  if (wxView* view = wxDocManager::GetCurrentView()) return view;
  wxMDIParentFrame* parent = m_parent.get();
  auto* front = parent ? dynamic_cast<wxDocMDIChildFrame*>(parent->GetActiveChild()) : nullptr;
  return front ? front->GetView() : nullptr;
}

wxFileHistory* CTavrelDocManager::OnCreateFileHistory() { return new wxFileHistory(shell::kRecentFiles); }

// A numbered title of the template is given only while OpenNewDocument has set m_creating;
// otherwise the framework's default name is used.
wxString CTavrelDocManager::MakeNewDocumentName() {
  auto* tmpl = m_creating ? dynamic_cast<CTavrelDocTemplate*>(m_creating->GetDocumentTemplate()) : nullptr;
  return tmpl ? tmpl->NextUntitledTitle() : wxDocManager::MakeNewDocumentName();
}

wxDocument* CTavrelDocManager::OpenNewDocument(wxDocTemplate* tmpl) {
  if (!tmpl) return nullptr;
  wxDocument* doc = tmpl->CreateDocument(wxEmptyString, wxDOC_NEW);
  if (!doc) return nullptr;
  doc->SetDocumentName(tmpl->GetDocumentName());
  // Set only around OnNewDocument, so MakeNewDocumentName called from within it sees the document
  // being made.
  m_creating = doc;
  bool made = doc->OnNewDocument();
  m_creating = nullptr;
  if (!made) {
    doc->DeleteAllViews();
    return nullptr;
  }
  doc->Activate();
  return doc;
}

wxDocument* CTavrelDocManager::OpenDocumentWith(wxDocTemplate* tmpl, const wxString& path) {
  if (!tmpl) return nullptr;
  // A path already open only brings its document forward; no second copy is made and the history
  // is left untouched.
  if (wxDocument* open = FindDocumentByPath(path)) {
    open->Activate();
    return open;
  }
  wxDocument* doc = tmpl->CreateDocument(path, 0);
  if (!doc) return nullptr;
  doc->SetDocumentName(tmpl->GetDocumentName());
  if (!doc->OnOpenDocument(path)) {
    doc->DeleteAllViews();
    return nullptr;
  }
  AddFileToHistory(path);
  doc->Activate();
  return doc;
}

void CTavrelDocManager::OnFileNew(wxCommandEvent&) {
  if (m_hooks.fileNew) m_hooks.fileNew();
}

void CTavrelDocManager::OnFileOpen(wxCommandEvent&) {
  if (m_hooks.fileOpen) m_hooks.fileOpen();
}

void CTavrelDocManager::OnRecentFile(wxCommandEvent& event) {
  // The menu id's offset from wxID_FILE1 is the history index, e.g. wxID_FILE3 gives 2; an index
  // past the list is ignored.
  size_t index = event.GetId() - wxID_FILE1;
  if (index >= GetHistoryFilesCount()) return;
  wxString path = GetHistoryFile(index);
  // An entry is dropped from the history only when the open hook exists and reports failure.
  if (m_hooks.openFile && !m_hooks.openFile(path)) RemoveFileFromHistory(index);
}

void CTavrelDocManager::OnPrint(wxCommandEvent&) {
  wxView* view = GetAnyUsableView();
  if (view && RefusesPrint(view->GetDocument())) return;
  std::unique_ptr<wxPrintout> printout(view ? view->OnCreatePrintout() : nullptr);
  if (!printout) return;
  wxPrintDialogData dialogData(GetPageSetupDialogData().GetPrintData());
  // The dialog starts from the page-setup print data, which takes the chosen data back only when
  // the print went through.
  if (controls::PrintThroughDialog(view->GetFrame(), *printout, dialogData, PrintFileOf(view->GetDocument())))
    GetPageSetupDialogData().SetPrintData(dialogData.GetPrintData());
}

void CTavrelDocManager::OnPreview(wxCommandEvent&) {
  wxBusyCursor busy;
  wxView* view = GetAnyUsableView();
  if (view && RefusesPrint(view->GetDocument())) return;
  wxPrintout* printout = view ? view->OnCreatePrintout() : nullptr;
  if (!printout) return;
  // The preview may outlive the document; its Print then offers a file in
  // the user's folder.
  wxWeakRef<wxDocument> document(view->GetDocument());
  // Two printouts are made, one shown and one for printing from the preview; the lambdas look the
  // document up through the weak reference each time, so a closed document gives the default print
  // file and no refusal.
  auto* preview = new controls::CKeptPrintPreview(
      printout, view->OnCreatePrintout(), GetPageSetupDialogData().GetPrintData(),
      [document] { return PrintFileOf(document.get()); }, [document] { return RefusesPrint(document.get()); },
      [this](const wxPrintData& chosen) { GetPageSetupDialogData().SetPrintData(chosen); });
  if (!preview->IsOk()) {
    delete preview;
    wxLogError(_("Print preview creation failed."));
    return;
  }
  wxPreviewFrame* frame = CreatePreviewFrame(preview, wxTheApp->GetTopWindow(), _("Print Preview"));
  if (!frame) return;
  frame->Centre(wxBOTH);
  frame->Initialize();
  frame->Show(true);
}
