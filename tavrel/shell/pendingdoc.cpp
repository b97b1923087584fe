/*
 * Opening only names the document after the path and marks it saved; saving writes nothing.
 */
#include "shell/pendingdoc.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPendingDoc, CTavrelDoc);

bool CPendingDoc::OnOpenDocument(const wxString& path) {
  SetFilename(path, true);
  SetDocumentSaved(true);
  return true;
}

bool CPendingDoc::OnSaveDocument(const wxString&) { return true; }
