#include "shell/tavreldoc.h"

#include <wx/filename.h>

#include "paths.h"
#include "shell/doctemplate.h"

wxIMPLEMENT_ABSTRACT_CLASS(CTavrelDoc, wxDocument);

shell::ShellServices* CTavrelDoc::Services() const {
  auto* manager = dynamic_cast<CTavrelDocManager*>(GetDocumentManager());
  return manager ? manager->Services() : nullptr;
}

controls::PrintFile CTavrelDoc::PrintFileOffered() const {
  const bool hasFile = !platform::FolderOf(GetFilename().utf8_string()).empty();
  return {FileFolder(), (hasFile ? wxFileName(GetFilename()).GetName() : GetUserReadableName()).utf8_string()};
}

std::string CTavrelDoc::FileFolder() const {
  const std::string folder = platform::FolderOf(GetFilename().utf8_string());
  return folder.empty() ? platform::HomeFolder() : folder;
}

bool CTavrelDoc::AskBeforeQuit() {
  m_quitAgreed = OnSaveModified();
  return m_quitAgreed;
}

bool CTavrelDoc::Close() {
  // The question of this end was answered already: asking it again (a
  // trace answered No is still unsaved) would let a second answer undo
  // the first.
  if (m_quitAgreed) return OnCloseDocument();
  return wxDocument::Close();
}
