// Definition files: any text builds a set without running past its fields.
#include <vector>

#include "fuzzfiles.h"
#include "parvio/paramfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static stParaSet* set = NewParaSet();
  static std::vector<stParaGroup> groups(kParaGroupTableRecords);
  std::string path = fuzz::Put("fnc_vx3t_1203a.csv", data, size);
  set->groupTable = groups.data();
  srvPrd_ParaIni_XRd(4, set, size % 2, path.c_str());
  srvPrd_ParaIni_XRd(0, set, 1, set->definitionFilePath);
  return 0;
}
