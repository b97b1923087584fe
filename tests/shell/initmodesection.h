// The [InitializationMode] section of a test's own "Kemrin.INI", for the
// mode list and its dialog.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "profile.h"
#include "shell/core/initmodes.h"

namespace shelltest {

// Replaces the section with these keys.
inline void WriteInitModes(const std::string& file, const std::vector<std::pair<std::string, std::string>>& keys) {
  platform::Profile::Write(file, shell::kInitModeSection, nullptr, nullptr);
  for (const auto& [key, value] : keys)
    platform::Profile::Write(file, shell::kInitModeSection, key.c_str(), value.c_str());
}

}  // namespace shelltest
