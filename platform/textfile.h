// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Contents of a file, or nullopt when it cannot be read. Read-only open.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes contents to a temporary file beside path, flushes it to disk and
// renames it over path, so that a reader in another process, or the next
// start after a crash, sees the old or the new file, never half of one.
// False when any step fails (the old file is then untouched).
bool WriteFileAtomic(const std::string& path, const std::string& contents);

// Saves that write a temporary beside their target and rename it over the
// target share these. The temporary's name is the target's with
// ".tmp<process id>_<number>".
std::string TemporaryBeside(const std::string& target);
// Removes the temporaries of target that saves of processes no longer
// running left behind (killed before their rename); those of running
// processes, this one included, are still being written.
void RemoveStaleTemporaries(const std::string& target);
// Flushes what was written to fd to the disk.
bool FlushToDisk(int fd);

// Splits text into lines; CRLF and LF both end a line, and a last line
// without an end is kept.
std::vector<std::string> SplitLines(const std::string& text);

// The text cut to at most maxBytes bytes, never inside a UTF-8 sequence
// (a character that does not fit whole is left out whole).
std::string CutUtf8(std::string text, size_t maxBytes);

// How many bytes of text CutUtf8 keeps, for copies into fixed fields.
size_t Utf8CutLength(std::string_view text, size_t maxBytes);

// Joins lines with CRLF after each, the way text files of the system are
// written so that they move to and from Windows unchanged.
std::string JoinLinesCrlf(const std::vector<std::string>& lines);

// The text as a text-mode write stores it: every line feed as CR LF.
std::string TextModeCrlf(const std::string& text);

}  // namespace platform
