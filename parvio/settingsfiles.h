// Files of the settings folder and small text helpers of Parvio's own files.
#pragma once

#include <optional>
#include <string>

namespace parvio {

// The settings folder from the registry followed by name; the name alone
// when no folder is registered (haveFolder then false).
std::string SettingsFilePath(const char* name, bool* haveFolder = nullptr);

// The first maxBytes bytes of text, cut back so that no UTF-8 sequence is
// split.
std::string CutText(const std::string& text, size_t maxBytes);

// Copies text with its NUL into out of size bytes, cut as CutText does.
void CopyText(const std::string& text, char* out, size_t size);

// The first line of language text id (at most maxChars characters of the
// text are taken), without its line break; nullopt when the language module
// or the text is missing.
std::optional<std::string> HeadingLine(unsigned id, size_t maxChars);

}  // namespace parvio
