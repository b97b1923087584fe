// Paths as the system names them ("IniFile\Ravo.ini", "Kemrin.INI") turned
// into paths of this file system.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Folder of the running program with a trailing '/'. The environment
// variable TAVREL_PROGRAM_DIR overrides it (tests and relocated installs).
std::string ProgramFolder();

// Folder, with a trailing '/', of the shared object (or program) that
// contains the given address.
std::string ModuleFolder(const void* addressInModule);

// The name of the running program's file without its folder.
std::string ProgramFileName();

// Turns backslashes into slashes, folds repeated separators and, where a
// component does not exist with the exact spelling, picks an existing entry
// whose name differs only in case. Components that do not exist at all are
// kept as written, so a path to a file still to be created stays usable.
std::string NativePath(const std::string& path);

// Full path of an existing entry of folder whose name matches name without
// regard to case, or "" when there is none.
std::string FindNoCase(const std::string& folder, const std::string& name);

// Appends name to folder with exactly one separator between them.
std::string JoinPath(const std::string& folder, const std::string& name);

bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);
long long FileSize(const std::string& path);  // -1 when missing

// fopen through NativePath.
FILE* OpenFile(const std::string& path, const char* mode);

// Folder of a path (with its trailing separator), and its last component.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);

// The user's home folder, or "/tmp" without one.
std::string HomeFolder();

// Creates a folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

}  // namespace platform
