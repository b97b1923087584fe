/*
 * A new launcher-menu document is titled with its kind's document name once the base set-up
 * succeeds; an empty name keeps the default title.
 */
#include "shell/uieeasymenudoc.h"

#include "shell/doctemplate.h"

wxIMPLEMENT_DYNAMIC_CLASS(CUieEasyMenuDoc, CTavrelDoc);

bool CUieEasyMenuDoc::OnNewDocument() {
  if (!CTavrelDoc::OnNewDocument()) return false;
  if (auto* tmpl = dynamic_cast<CTavrelDocTemplate*>(GetDocumentTemplate())) {
    const wxString name = tmpl->GetDocString(CTavrelDocTemplate::kDocName);
    if (!name.empty()) SetTitle(name);
  }
  return true;
}
