// Exclusive locks on files, shared between processes. They are
// open-file-description locks: a second descriptor, even in the same
// process, sees the lock as taken, which is how named mutexes and locked
// files of the system behave.
#pragma once

#include <string>

namespace platform {

class LockFile {
 public:
  explicit LockFile(std::string path);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Takes the lock without waiting; false when another holder has it or the
  // file cannot be opened. Taking a lock already held by this object is true.
  bool TryLock();
  void Unlock();
  bool IsLocked() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

// A named mutex of the system ("MarvaneTavrel"): a lock file in the user's
// runtime folder.
class NamedMutex {
 public:
  explicit NamedMutex(const std::string& name);
  // False when another instance holds the name.
  bool TryAcquire() { return lock_.TryLock(); }
  void Release() { lock_.Unlock(); }

 private:
  LockFile lock_;
};

// Path of the lock file behind a named mutex.
std::string NamedMutexPath(const std::string& name);

}  // namespace platform
