// The window kinds of the shell itself: the launcher menu.
#pragma once

#include "shell/windowkind.h"

WindowKinds ShellWindowKinds();
