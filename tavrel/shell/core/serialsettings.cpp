#include "shell/core/serialsettings.h"

#include "parvio/errors.h"

namespace shell {

bool SaveSerialSettings(const stInvSet& settings) {
  stInvSet found{};
  const int readBefore = srvPrd_Set_Rd(&found);
  const int written = srvPrd_SetOnc_Wt(&settings);
  if (written == kPrdOk) return true;
  // A file that was read and is not written again, or no settings folder.
  if (written != kPrdOpenError || readBefore == kPrdOk) return false;
  // There was no file to read: the write made one when there is one now.
  return srvPrd_Set_Rd(&found) == kPrdOk;
}

}  // namespace shell
