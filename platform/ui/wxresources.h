// Makes a language module the source of the program's dialogs, menus,
// bitmaps and icons under wxWidgets.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

#include <memory>

#include "resmodule.h"

namespace platform::ui {

// Loads every XRC document of the module into wxXmlResource (each under
// its own name) and makes its bitmaps and icons reachable as
// "memory:res/<kind>/<name>.png" for XRC references. False when a document
// does not parse; the others are still loaded.
bool InstallResources(const std::shared_ptr<ResourceModule>& module);

// The module installed last, or null.
std::shared_ptr<ResourceModule> InstalledModule();

// A text of the installed module as wxString (UTF-8), "" when missing.
wxString LoadText(uint32_t id);

// Bitmaps and icons by resource id; invalid objects when missing.
wxBitmap LoadBitmap(uint32_t id);
wxIcon LoadIcon(uint32_t id);

}  // namespace platform::ui
