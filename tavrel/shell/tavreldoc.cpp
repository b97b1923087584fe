#include "shell/tavreldoc.h"

#include "shell/doctemplate.h"

wxIMPLEMENT_ABSTRACT_CLASS(CTavrelDoc, wxDocument);

shell::ShellServices* CTavrelDoc::Services() const {
  auto* manager = dynamic_cast<CTavrelDocManager*>(GetDocumentManager());
  return manager ? manager->Services() : nullptr;
}
