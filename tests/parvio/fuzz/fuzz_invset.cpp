// The serial settings file "INV.SET": read, written back and read again.
#include "fuzzfiles.h"
#include "parvio/invset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SettingsFolder();  // where the reader looks for the file
  fuzz::Put("settings/INV.SET", data, size);
  stInvSet read{};
  if (srvPrd_Set_Rd(&read) == 0 && srvPrd_SetOnc_Wt(&read) == 0) {
    stInvSet again{};
    srvPrd_Set_Rd(&again);
  }
  return 0;
}
