// The window kinds of the trace views.
#pragma once

#include "shell/windowkind.h"

WindowKinds TraceWindowKinds();
