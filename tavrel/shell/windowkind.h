// A window kind of the application, as an area registers it: a document
// template with its document and view classes. Each area keeps its rows in
// <area>/<area>kinds.cpp; tavrel/areas.cpp lists the areas, and the
// application registers every row at start-up in that order.
#pragma once

#include <string>
#include <vector>

class wxClassInfo;

struct WindowKind {
  int templateId;         // shell::kTpl...; its document strings are the text of that id
  const char* ext;        // shell::kExt...: the filter extension the kind is found by
  wxClassInfo* docClass;  // CLASSINFO of a CTavrelDoc subclass, dynamically creatable
  wxClassInfo* viewClass;
  bool windowOnly;        // shows a window and keeps no file: left out of the file dialogs
  int shellIcon = -1;     // 0 and up: registered as a shell file type with that icon
  // Checks a file of the kind before any window opens for it or takes it:
  // true when the kind refuses the file, which it has told the user.
  bool (*refusesFile)(const std::string& path) = nullptr;
};

using WindowKinds = std::vector<WindowKind>;
