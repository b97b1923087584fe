// A private scratch folder for the fuzz targets: the readers take paths,
// so each input is written to a file first.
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

}  // namespace fuzz
