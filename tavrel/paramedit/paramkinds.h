// The window kinds of parameter editing, and the dialogs and windows of
// it that the main window hosts.
#pragma once

#include "shell/areatools.h"
#include "shell/windowkind.h"

WindowKinds ParamEditWindowKinds();
AreaTools ParamEditTools();
