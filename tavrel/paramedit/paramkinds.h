// The window kinds of parameter editing.
#pragma once

#include "shell/windowkind.h"

WindowKinds ParamEditWindowKinds();
