#include "fuzzfiles.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {

const std::string& Scratch() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "parvio_fuzz_XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return std::string(made ? made : "/tmp") + "/";
  }();
  return folder;
}

std::string Put(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = Scratch() + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

std::string Put(const std::string& name, const std::string& text) {
  return Put(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string SampleDefinition() {
  const char* program = std::getenv("TAVREL_PROGRAM_DIR");
  return std::string(program ? program : "./") + "fnc_vx3t_1203a.csv";
}

}  // namespace fuzz
