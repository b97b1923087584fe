// Starting other programs: the message manager that the drive link starts
// when it is loaded, and the option programs a user starts from the tool.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// The program file that a Windows-style name ("<folder>\Hubvox.EXE") stands
// for here: the file of that name in the folder, found without regard to
// case, or else the same name without its ".EXE" ("hubvox"). "" when the
// folder holds neither as an executable file.
std::string ResolveProgramFile(const std::string& windowsPath);

// Starts a program without a shell: its own file name is its whole command
// line, it inherits the caller's environment and current folder but no
// other open files, and it runs in a session of its own, adopted by init,
// so that it outlives the caller and is never left as the caller's zombie.
// The process id, or -1 when it could not be started.
pid_t StartProgram(const std::string& file);
// The same with arguments, each handed to the program as it stands (no
// shell splits or expands them), in a working folder ("" keeps the
// caller's). -1 when the file cannot be started (missing, not executable).
pid_t StartProgram(const std::string& file, const std::vector<std::string>& args, const std::string& workingFolder);

// Whether a process that StartProgram started still runs.
bool ProgramRunning(pid_t pid);

// Whether something accepts TCP connections on 127.0.0.1:port.
bool LocalPortAccepts(int port);

}  // namespace platform
