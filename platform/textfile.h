// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Contents of a file, or nullopt when it cannot be read. Read-only open.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Settings files (the INI files, the connection list, the serial settings)
// hold a few kilobytes. One larger than this is damaged or no settings file
// at all, and read whole it could take more memory than the machine has.
inline constexpr size_t kSettingsFileLimit = size_t{4} << 20;

// Contents of a settings file, or nullopt when it cannot be read or is
// larger than kSettingsFileLimit. A file too large sets *tooLarge (when
// given) and is named on the standard error stream, once per file; nothing
// beyond the limit is read.
std::optional<std::string> ReadSettingsFile(const std::string& path, bool* tooLarge = nullptr);
// Whether the file at path is larger than a settings file may be (named on
// the standard error stream as above). Writers of settings files ask first,
// so that a file that could not be read is not replaced by a nearly empty
// one and what it holds stays there.
bool SettingsFileTooLarge(const std::string& path);
// Called as well, once for each such file, on whichever thread met it and
// whichever library of the process read it: the program tells its user
// there. It runs under the reports' lock, so it must only hand the path on
// (no waiting, no report of its own); once it has been replaced or taken
// back, it is no longer called. Null: the standard error line alone.
using TooLargeNotice = void (*)(const char* path);
void SetTooLargeSettingsNotice(TooLargeNotice notice);

// Writes contents to a temporary file beside path, flushes it to disk and
// renames it over path, so that a reader in another process, or the next
// start after a crash, sees the old or the new file, never half of one.
// False when any step fails (the old file is then untouched).
bool WriteFileAtomic(const std::string& path, const std::string& contents);

// Saves that write a temporary beside their target and rename it over the
// target share these. A save goes to SaveTarget(path), so that a symbolic
// link stays a link and the file it leads to gets the new contents, and
// gives its temporary the permission bits of the file it replaces. A file
// with further hard links is parted from them: the name saved to holds the
// new contents, the other names keep the old.
//
// The file that path names: path itself, or the file its symbolic links
// lead to (which need not exist yet).
std::string SaveTarget(const std::string& path);
// Gives the open temporary fd the permission bits of target, when there is
// such a file.
void TakePermissionsOf(const std::string& target, int fd);
// The temporary's name is the target's with ".tmp<process id>_<number>".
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
