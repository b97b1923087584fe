// The areas of the application and their window kinds, in the order in
// which start-up registers them. A new area adds its line here; a new
// window kind of an area changes only that area's kinds file.
#pragma once

#include "shell/areatools.h"
#include "shell/windowkind.h"

WindowKinds AllWindowKinds();

// The dialogs and windows of the areas that the main window hosts.
AreaTools AllAreaTools();
