// Marker files: empty files in a folder whose mere presence switches a
// behaviour on (a log, a dry run). The drive link asks about them on every
// exchange, so the answer must cost neither a read of the folder nor a
// system call each time.
#pragma once

#include <string>

namespace platform {

// How long an answer about a folder is given from memory before the folder
// is looked at again: a marker created or removed counts within this time.
inline constexpr int kMarkerRecheckMs = 100;

// Whether folder holds an entry named name without regard to case, as
// FindNoCase would find it. Within kMarkerRecheckMs of the last look the
// answer comes from memory; after that one stat of the folder tells whether
// it changed, and the folder is read again only when its modification time
// (or the folder itself) has changed, or while that time is too recent to
// tell a later change apart.
bool MarkerPresent(const std::string& folder, const std::string& name);

}  // namespace platform
