// Entry point of the program: the application object does the rest, once
// the display toolkit has been told what this program needs of it.
#include "shell/core/displayenvironment.h"
#include "shell/tavrelapp.h"

wxIMPLEMENT_APP_NO_MAIN(CTavrelApp);

int main(int argc, char** argv) {
  shell::PrepareDisplayEnvironment();
  return wxEntry(argc, argv);
}
