#include "parvio/paraset.h"

#include <cstring>

extern "C" void srvPrd_Parameter_Copy(const stParaSet* src, stParaSet* dst) {
  if (!src || !dst || src == dst) return;
  std::memcpy(dst, src, sizeof(stParaSet));
}
