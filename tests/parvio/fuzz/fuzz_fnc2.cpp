// ".FNC2" files told whole or cut, read over the sample definition, then written and read back.
#include <vector>

#include "fuzzfiles.h"
#include "parvio/paramfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static stParaSet* set = NewParaSet();
  static std::vector<stParaGroup> groups(kParaGroupTableRecords);
  std::string path = fuzz::Put("input.FNC2", data, size);
  set->groupTable = size % 3 ? groups.data() : nullptr;
  ParaFileComplete(path.c_str());
  if (srvPrd_Para_Rd(path.c_str(), 0, set, 0) == 0) {
    std::string copy = fuzz::Scratch() + "copy.FNC2";
    if (srvPrd_Para_Wt(copy.c_str(), set) == 0) srvPrd_Para_Rd(copy.c_str(), 0, set, 0);
  }
  return 0;
}
