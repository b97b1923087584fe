// The trace settings files "LTRS.INI" and "HTRS.INI": read into a trace
// parameter block, written with the digital condition codes and read back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "traceparam.h"

namespace {

// A scratch folder in memory where the system has one (the settings
// writer flushes its files to disk).
const std::string& Scratch() {
  static const std::string folder = [] {
    char name[] = "/dev/shm/tavrel-tracvelfuzz-XXXXXX";
    char fallback[] = "/tmp/tavrel-tracvelfuzz-XXXXXX";
    const char* made = mkdtemp(name);
    if (made == nullptr) made = mkdtemp(fallback);
    if (made == nullptr) std::abort();
    return std::string(made) + "/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Scratch() + "LTRS.INI";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  stTraceParam block{};
  tracvel::ReadTraceParam(path, block);
  short codes[8];
  for (int k = 0; k < 8; ++k) codes[k] = static_cast<short>(size > static_cast<size_t>(k) ? data[k] % 12 : 10);
  const std::string copy = Scratch() + "HTRS.INI";
  if (tracvel::WriteTraceParam(copy, block, codes)) {
    stTraceParam again{};
    tracvel::ReadTraceParam(copy, again);
  }
  return 0;
}
