/*
 * Feeds a language module's resources to wxWidgets. Bitmaps and icons become files of wx's memory
 * file system, XRC documents go to the global wxXmlResource, and the module is then installed as
 * the one that LoadText, LoadBitmap and LoadIcon read. Image and XRC handlers are set up before
 * anything is loaded. Bitmaps and icons are decoded from PNG on each call, from whichever module
 * is installed at that time.
 */
#include "wxresources.h"

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <mutex>

namespace platform::ui {
namespace {

wxImage DecodePng(const TavrelResourceEntry* entry) {
  if (!entry) return {};
  wxMemoryInputStream stream(entry->data, entry->size);
  wxImage image;
  image.LoadFile(stream, wxBITMAP_TYPE_PNG);
  return image;
}

void RegisterMemoryFile(const wxString& name, const TavrelResourceEntry* entry) {
  static std::once_flag once;
  // The memory handler is added to wxFileSystem once per process. A file of the same name is
  // removed first, so installing a second module replaces the files of the first.
  std::call_once(once, [] { wxFileSystem::AddHandler(new wxMemoryFSHandler); });
  wxLogNull quiet;  // removing a file that is not there only logs
  wxMemoryFSHandler::RemoveFile(name);
  wxMemoryFSHandler::AddFile(name, entry->data, entry->size);
}

}  // namespace

bool InstallResources(const std::shared_ptr<ResourceModule>& module) {
  if (!module) return false;
  wxInitAllImageHandlers();
  wxXmlResource* xrc = wxXmlResource::Get();
  xrc->InitAllHandlers();
  // For example, a bitmap entry named 7 becomes "res/bitmap/7.png".
  for (const char* kind : {"bitmap", "icon"})
    for (const TavrelResourceEntry* e : module->Entries(kind))
      RegisterMemoryFile(wxString::Format("res/%s/%s.png", kind, e->name), e);
  bool ok = true;
  for (const TavrelResourceEntry* e : module->Entries("xrc")) {
    wxMemoryInputStream stream(e->data, e->size);
    auto* doc = new wxXmlDocument;
    // A document that does not parse is freed here. One handed to LoadDocument is not deleted
    // here.
    if (!doc->Load(stream)) {
      delete doc;
      ok = false;
    } else if (!xrc->LoadDocument(doc, wxString::FromUTF8(e->name))) {  // takes the document
      ok = false;
    }
  }
  // The module is installed even when a document failed, so its texts and images are still served.
  InstallLanguageModule(module);
  return ok;
}

std::shared_ptr<ResourceModule> InstalledModule() { return InstalledLanguageModule(); }

wxString LoadText(uint32_t id) { return wxString::FromUTF8(LanguageText(id).c_str()); }

wxBitmap LoadBitmap(uint32_t id) {
  auto module = InstalledLanguageModule();
  if (!module) return {};
  // Entries are found by the id's decimal text, so id 130 looks up bitmap "130". A missing entry
  // gives an empty image, and so an invalid bitmap.
  wxImage image = DecodePng(module->Find("bitmap", std::to_string(id)));
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxIcon LoadIcon(uint32_t id) {
  auto module = InstalledLanguageModule();
  if (!module) return {};
  wxImage image = DecodePng(module->Find("icon", std::to_string(id)));
  wxIcon icon;
  if (image.IsOk()) icon.CopyFromBitmap(wxBitmap(image));
  return icon;
}

}  // namespace platform::ui
