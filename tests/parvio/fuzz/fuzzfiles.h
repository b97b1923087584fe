// A private scratch folder for the fuzz targets: the readers take paths,
// so each input is written to a file first. It lies in memory where the
// system has a memory file system, since saves flush their files to disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The scratch folder (with its trailing '/'), made on first use.
const std::string& Scratch();

// Writes data to name in the scratch folder; returns the full path.
std::string Put(const std::string& name, const uint8_t* data, size_t size);
std::string Put(const std::string& name, const std::string& text);

// The installed sample definition file (TAVREL_PROGRAM_DIR).
std::string SampleDefinition();

// A settings folder in the scratch folder (with its trailing '/'), made the
// program's settings folder through a registry file of the target's own on
// first use.
const std::string& SettingsFolder();

}  // namespace fuzz
