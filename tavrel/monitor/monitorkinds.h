// The window kinds of drive monitoring and trial operation.
#pragma once

#include "shell/windowkind.h"

WindowKinds MonitorWindowKinds();
