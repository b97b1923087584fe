/*
 * Wraps an open-file-description write lock held as long as this object keeps its descriptor open;
 * the path is normalised once at construction, and NamedMutex builds its path per user.
 */
#include "lockfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "paths.h"

namespace platform {

LockFile::LockFile(std::string path) : path_(NativePath(path)) {}

LockFile::~LockFile() { Unlock(); }

bool LockFile::TryLock() {
  if (fd_ >= 0) return true;
  // O_CLOEXEC keeps started programs from inheriting the descriptor and with it the lock.
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  int rc;
  do {
    // F_OFD_SETLK never waits; it is retried only when a signal interrupts it.
    rc = ::fcntl(fd, F_OFD_SETLK, &fl);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void LockFile::Unlock() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the description releases its lock
  fd_ = -1;
}

std::string NamedMutexPath(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = (runtime && *runtime && IsDirectory(runtime)) ? runtime : "/tmp";
  return JoinPath(folder, "tavrel-" + std::to_string(getuid()) + "-" + name + ".lock");
}

NamedMutex::NamedMutex(const std::string& name) : lock_(NamedMutexPath(name)) {}

}  // namespace platform
