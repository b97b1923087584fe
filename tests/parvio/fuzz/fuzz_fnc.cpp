// Old ".FNC" files read over the sample definition, and told whole or cut.
#include <vector>

#include "fuzzfiles.h"
#include "parvio/paramfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static stParaSet* set = NewParaSet();
  static std::vector<stParaGroup> groups(kParaGroupTableRecords);
  std::string path = fuzz::Put("input.FNC", data, size);
  set->groupTable = size % 2 ? groups.data() : nullptr;
  srvPrd_Para_Rd(path.c_str(), 0, set, 0);
  ParaFileComplete(path.c_str());  // what the window asks of every file it opens
  return 0;
}
