/*
 * Fills the view's frame with a panel that centres one line of text naming the document's window
 * kind. That line is formatted from a language-module text.
 */
#include "shell/pendingview.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "textformat.h"
#include "wxresources.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPendingView, wxView);

wxString CPendingView::NoticeFor(wxDocument* doc) {
  wxString kind;
  // The kind name is the template's file-new name, or else the document name; a null document or a
  // template of another class leaves it empty.
  if (auto* tmpl = doc ? dynamic_cast<CTavrelDocTemplate*>(doc->GetDocumentTemplate()) : nullptr) {
    kind = tmpl->GetDocString(CTavrelDocTemplate::kFileNewName);
    if (kind.empty()) kind = tmpl->GetDocumentName();
  }
  std::string format = platform::ui::LoadText(shell::kTxtWindowNotAvailable).utf8_string();
  return wxString::FromUTF8(
      platform::CheckedFormat(format, "%s is not available yet.", "s", kind.utf8_string().c_str()));
}

bool CPendingView::OnCreate(wxDocument* doc, long) {
  wxWindow* frame = GetFrame();
  if (!frame) return false;
  auto* panel = new wxPanel(frame);
  auto* text = new wxStaticText(panel, wxID_ANY, NoticeFor(doc));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->AddStretchSpacer();
  sizer->Add(text, 0, wxALIGN_CENTER | wxALL, 20);
  sizer->AddStretchSpacer();
  panel->SetSizer(sizer);
  return true;
}

bool CPendingView::OnClose(bool deleteWindow) {
  // While other views remain on the document, only this view closes. The last view goes through
  // wxView::OnClose, which closes the document.
  if (GetDocument() && GetDocument()->GetViewsVector().size() > 1) return true;
  return wxView::OnClose(deleteWindow);
}
