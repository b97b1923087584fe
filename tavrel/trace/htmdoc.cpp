#include "htmdoc.h"

#include "shell/shellids.h"
#include "wxresources.h"

namespace {
wxString& Title() {
  static wxString title;
  return title;
}
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CHtmDoc, CPendingDoc);

CHtmDoc::CHtmDoc() { Title() = platform::ui::LoadText(shell::kTxtHistTraceTitle); }

const wxString& CHtmDoc::GetDocTitle() { return Title(); }
