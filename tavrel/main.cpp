// Entry point of the program: the application object does the rest.
#include "shell/tavrelapp.h"

wxIMPLEMENT_APP(CTavrelApp);
