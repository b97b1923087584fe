// Initial data: the input serves both as "comment.csv" and as an
// initial-data file of a scratch program folder; the sample set switches
// its variants over them and the file search runs over the folder.
#include <cstdlib>
#include <string>

#include "fuzzfiles.h"
#include "parvio/initdata.h"
#include "parvio/paramfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static stParaSet* sample = [] {
    stParaSet* set = NewParaSet();
    srvPrd_ParaIni_XRd(4, set, 1, fuzz::SampleDefinition().c_str());
    setenv("TAVREL_PROGRAM_DIR", fuzz::Scratch().c_str(), 1);
    return set;
  }();
  static stParaSet* set = NewParaSet();
  fuzz::Put("comment.csv", data, size);
  std::string name = "fnc_vx3t_" + std::to_string(size % 10000) + ".csv";
  std::string path = fuzz::Put(name, data, size);
  srvPrd_Parameter_Copy(sample, set);
  srvPrd_Para_ChangeInitSet(set, static_cast<int>(size % 7), static_cast<int>(size % 2));
  char found[MAX_PATH];
  srvPrd_File_Search(static_cast<int>(size % 3), 4, static_cast<int>(size % 10000), found);
  srvPrd_ParaIni_XRd(4, set, 1, path.c_str());
  srvPrd_Para_ChangeInitSet(set, static_cast<int>(size % 6), 0);
  std::remove(path.c_str());
  return 0;
}
