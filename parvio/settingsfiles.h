// Files of the settings folder and the heading lines Parvio writes into them.
#pragma once

#include <optional>
#include <string>

namespace parvio {

// The settings folder from the registry followed by name; the name alone
// when no folder is registered (haveFolder then false).
std::string SettingsFilePath(const char* name, bool* haveFolder = nullptr);

// The first line of language text id (at most maxChars characters of the
// text are taken), without its line break; nullopt when the language module
// or the text is missing.
std::optional<std::string> HeadingLine(unsigned id, size_t maxChars);

}  // namespace parvio
