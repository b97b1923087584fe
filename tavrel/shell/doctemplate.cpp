#include "doctemplate.h"

#include <wx/filehistory.h>
#include <wx/tokenzr.h>

#include "childframe.h"
#include "mainframe.h"
#include "shellids.h"
#include "tavrelapp.h"
#include "wxresources.h"

namespace {

wxString DocStringOf(int resourceId, int index) {
  wxArrayString parts = wxSplit(platform::ui::LoadText(resourceId), '\n', '\0');
  return index < static_cast<int>(parts.size()) ? parts[index] : wxString();
}

wxString OrDefault(const wxString& text, const wxString& def) { return text.empty() ? def : text; }

}  // namespace

CTavrelDocTemplate::CTavrelDocTemplate(wxDocManager* manager, int resourceId, const char* filterExt,
                                       wxClassInfo* docClass, wxClassInfo* viewClass, bool windowOnly)
    : wxDocTemplate(manager,
                    OrDefault(DocStringOf(resourceId, kFilterName), OrDefault(DocStringOf(resourceId, kDocName), filterExt)),
                    wxString("*") + filterExt, wxEmptyString, wxString(filterExt).Mid(1),
                    OrDefault(DocStringOf(resourceId, kDocName), filterExt),
                    OrDefault(DocStringOf(resourceId, kDocName), filterExt), docClass, viewClass,
                    windowOnly ? wxTEMPLATE_INVISIBLE : wxTEMPLATE_VISIBLE),
      m_resourceId(resourceId),
      m_filterExt(filterExt),
      m_windowOnly(windowOnly) {}

wxString CTavrelDocTemplate::GetDocString(DocString index) const { return DocStringOf(m_resourceId, index); }

wxDocument* CTavrelDocTemplate::FirstDocument() const {
  if (!GetDocumentManager()) return nullptr;
  for (wxDocument* doc : GetDocumentManager()->GetDocumentsVector())
    if (doc->GetDocumentTemplate() == this) return doc;
  return nullptr;
}

wxString CTavrelDocTemplate::NextUntitledTitle() {
  wxString name = GetDocString(kDocName);
  if (name.empty()) name = "Untitled";
  return wxString::Format("%s%d", name, ++m_untitledCount);
}

wxView* CTavrelDocTemplate::CreateView(wxDocument* doc, long flags) {
  CMainFrame* main = GetMainFrame();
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
wxEND_EVENT_TABLE()

CTavrelDocManager::CTavrelDocManager() : wxDocManager(0, false) { Initialize(); }

wxFileHistory* CTavrelDocManager::OnCreateFileHistory() { return new wxFileHistory(shell::kRecentFiles); }

wxString CTavrelDocManager::MakeNewDocumentName() {
  auto* tmpl = m_creating ? dynamic_cast<CTavrelDocTemplate*>(m_creating->GetDocumentTemplate()) : nullptr;
  return tmpl ? tmpl->NextUntitledTitle() : wxDocManager::MakeNewDocumentName();
}

wxDocument* CTavrelDocManager::OpenNewDocument(wxDocTemplate* tmpl) {
  if (!tmpl) return nullptr;
  wxDocument* doc = tmpl->CreateDocument(wxEmptyString, wxDOC_NEW);
  if (!doc) return nullptr;
  doc->SetDocumentName(tmpl->GetDocumentName());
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
  if (CTavrelApp* app = GetTavrelApp()) app->OnFileNew();
}

void CTavrelDocManager::OnFileOpen(wxCommandEvent&) {
  if (CTavrelApp* app = GetTavrelApp()) app->PromptOpenFile(wxEmptyString);
}

void CTavrelDocManager::OnRecentFile(wxCommandEvent& event) {
  size_t index = event.GetId() - wxID_FILE1;
  if (index >= GetHistoryFilesCount()) return;
  wxString path = GetHistoryFile(index);
  CTavrelApp* app = GetTavrelApp();
  if (app && !app->OpenDocumentFile(path)) RemoveFileFromHistory(index);
}
