// The document of a window kind whose window this version does not have
// yet. It keeps no data and writes no file; opening a file only names it.
#pragma once

#include "shell/tavreldoc.h"

class CPendingDoc : public CTavrelDoc {
 public:
  bool OnOpenDocument(const wxString& path) override;
  bool OnSaveDocument(const wxString& path) override;
  bool IsModified() const override { return false; }

 private:
  wxDECLARE_DYNAMIC_CLASS(CPendingDoc);
};
