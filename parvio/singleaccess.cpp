#include "parvio/singleaccess.h"

#include "onlineconstants.h"

extern "C" int srvPrd_Onc_STR_ERR_Chk(const unsigned char* replyData) {
  if (!replyData) return 0;
  int n = replyData[1] >> 4;
  return (n >= 1 && n <= 9) ? -(70 + n) : 0;
}

// The drive link is not part of the build yet: no link can be opened.
extern "C" int srvPrd_Para_OneFuncComRd(int16_t, unsigned char, unsigned char, int16_t*, int16_t*) {
  return parvio::kStatusLinkOpen;
}
