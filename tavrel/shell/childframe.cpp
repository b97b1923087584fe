/*
 * Gives each document window its title and number. While a document exists, SetTitle ignores the
 * text it is given and builds the title from the document, numbered by m_nWindow.
 * UpdateFrameCounts sets those numbers across all of a document's frames, and Destroy schedules
 * that count once a frame has gone.
 */
#include "shell/childframe.h"

#include <wx/app.h>

#include <algorithm>

#include "shell/mainframe.h"
#include "shell/tavreldoc.h"

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent)
    : wxDocMDIChildFrame(doc, view, parent, wxID_ANY, DocumentTitle(doc)), m_doc(doc) {
  SetMinSize(wxSize(0, 0));
  Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
    // The cached default look is dropped when the system colours change, and the next
    // GetDefaultAttributes rebuilds it.
    m_look.Forget();
    event.Skip();
  });
}

wxVisualAttributes CChildFrame::GetDefaultAttributes() const {
  return m_look.Get([this] { return wxDocMDIChildFrame::GetDefaultAttributes(); });
}

wxString CChildFrame::DocumentTitle(wxDocument* doc) {
  if (!doc) return {};
  if (auto* own = dynamic_cast<CTavrelDoc*>(doc)) return own->GetFrameTitle();
  return doc->GetUserReadableName();
}

wxString CChildFrame::NumberedTitle(const wxString& title, int windowNumber) {
  // Window 2 of "title" gives "title:2"; a number of 0 leaves the title bare.
  return windowNumber > 0 ? wxString::Format("%s:%d", title, windowNumber) : title;
}

void CChildFrame::SetTitle(const wxString& title) {
  wxDocument* doc = GetDocument();
  wxDocMDIChildFrame::SetTitle(doc ? NumberedTitle(DocumentTitle(doc), m_nWindow) : title);
  if (auto* main = dynamic_cast<CMainFrame*>(GetMDIParent())) main->OnUpdateFrameTitle();
}

void CChildFrame::OnUpdateFrameTitle(bool addToTitle) {
  if (auto* main = dynamic_cast<CMainFrame*>(GetMDIParent())) main->OnUpdateFrameTitle();
  if (!GetDocument() || !addToTitle) return;
  SetTitle(wxEmptyString);
}

bool CChildFrame::Destroy() {
  wxDocument* doc = m_doc;
  m_doc = nullptr;
  bool destroyed = wxDocMDIChildFrame::Destroy();
  // The view may still be on its way out of the document, and the document
  // may go with its last view: count the windows once that has settled.
  if (doc && wxTheApp) {
    // The document may have closed by then, so the count runs only while the manager still lists
    // it.
    wxTheApp->CallAfter([doc] {
      wxDocManager* manager = wxDocManager::GetDocumentManager();
      if (!manager) return;
      for (wxDocument* open : manager->GetDocumentsVector())
        if (open == doc) UpdateFrameCounts(doc);
    });
  }
  return destroyed;
}

void CChildFrame::UpdateFrameCounts(wxDocument* doc) {
  if (!doc) return;
  std::vector<CChildFrame*> frames;
  for (wxView* view : doc->GetViewsVector()) {
    auto* frame = dynamic_cast<CChildFrame*>(view->GetFrame());
    if (frame && !frame->IsBeingDeleted() && std::find(frames.begin(), frames.end(), frame) == frames.end())
      frames.push_back(frame);
  }
  int number = 0;
  // A document with three frames numbers them 1, 2 and 3; a single frame gets 0 and no suffix.
  // Frames that are being deleted are left out.
  for (CChildFrame* frame : frames) frame->m_nWindow = frames.size() == 1 ? 0 : ++number;
  for (CChildFrame* frame : frames) frame->OnUpdateFrameTitle(true);
}
