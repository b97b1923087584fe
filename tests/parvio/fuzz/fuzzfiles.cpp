/*
 * Holds the fuzz helpers. Scratch makes one folder per process, in /dev/shm where that folder
 * exists, and Put writes each input there. SettingsFolder points the registry at a file in that
 * folder and writes SettingPath into it. SampleDefinition builds its path from TAVREL_PROGRAM_DIR.
 */
#include "fuzzfiles.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "registry.h"

namespace fuzz {

const std::string& Scratch() {
  static const std::string folder = [] {
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tavrel_fuzz_XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the buffer must be writable. If it fails, /tmp is
    // used instead.
    const char* made = mkdtemp(pattern.data());
    return std::string(made ? made : "/tmp") + "/";
  }();
  return folder;
}

std::string Put(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = Scratch() + name;
  // If the file cannot be opened the path is still returned. A size of 0 leaves an empty file.
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

std::string Put(const std::string& name, const std::string& text) {
  return Put(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

const std::string& SettingsFolder() {
  static const std::string folder = [] {
    const std::string settings = Scratch() + "settings/";
    std::filesystem::create_directories(settings);
    const std::string registry = Scratch() + "registry.ini";
    // The variable is set before the registry write so that the write goes to the scratch registry
    // file.
    setenv("TAVREL_REGISTRY", registry.c_str(), 1);
    platform::Registry::WriteString(platform::kProgramKey, "SettingPath", settings);
    return settings;
  }();
  return folder;
}

std::string SampleDefinition() {
  const char* program = std::getenv("TAVREL_PROGRAM_DIR");
  // Without the variable the current folder is used.
  return std::string(program ? program : "./") + "fnc_vx3t_1203a.csv";
}

}  // namespace fuzz
