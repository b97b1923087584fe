#include "process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdio>

#include "paths.h"

extern char** environ;

namespace platform {
namespace {

bool IsExecutableFile(const std::string& path) {
  return !path.empty() && !IsDirectory(path) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string ResolveProgramFile(const std::string& windowsPath) {
  const std::string native = NativePath(windowsPath);
  const std::string folder = FolderOf(native);
  const std::string name = FileNameOf(native);
  std::string found = FindNoCase(folder, name);
  if (IsExecutableFile(found)) return found;
  if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0) {
    found = FindNoCase(folder, name.substr(0, name.size() - 4));
    if (IsExecutableFile(found)) return found;
  }
  return {};
}

pid_t StartProgram(const std::string& file) { return StartProgram(file, {}, {}); }

pid_t StartProgram(const std::string& file, const std::vector<std::string>& args, const std::string& workingFolder) {
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return -1;
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  // Like a program given a console of its own: none of the caller's files,
  // its standard streams included.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&files, workingFolder.c_str());
  std::vector<char*> argv{const_cast<char*>(file.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // The program is started by a short-lived intermediate process, so that
  // init adopts it: it outlives the caller and, when it ends early (a second
  // manager finding its port taken), never lingers as our zombie.
  pid_t pid = -1;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) == 0) {
    pid_t intermediate = fork();
    if (intermediate == 0) {
      pid_t started = -1;
      if (posix_spawn(&started, file.c_str(), &files, &attr, argv.data(), environ) != 0) started = -1;
      ssize_t ignored = write(pipeFds[1], &started, sizeof started);
      (void)ignored;
      _exit(0);
    }
    close(pipeFds[1]);
    if (intermediate > 0) {
      if (read(pipeFds[0], &pid, sizeof pid) != static_cast<ssize_t>(sizeof pid)) pid = -1;
      while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    close(pipeFds[0]);
  }
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  return pid;
}

bool ProgramRunning(pid_t pid) {
  if (pid <= 0) return false;
  // Not our child: init reaps it, so an ended program soon has no process.
  if (kill(pid, 0) != 0) return errno == EPERM;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  FILE* stat = std::fopen(path, "r");
  if (!stat) return false;
  char state = '?';
  int matched = std::fscanf(stat, "%*d (%*[^)]) %c", &state);
  std::fclose(stat);
  return matched == 1 && state != 'Z';  // a zombie waiting for init has ended
}

bool LocalPortAccepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

}  // namespace platform
