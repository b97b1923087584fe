#include "parvio/tracelock.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "lockfile.h"
#include "onlineconstants.h"
#include "parvio/fileservices.h"
#include "paths.h"

namespace parvio {
namespace {

constexpr char kLetters[] = {'F', 'S', 'J'};
constexpr int kKindCount = 3;

// What this process holds. The trace views use the lock from one thread;
// the mutex only keeps the state whole should another thread check.
struct HeldLock {
  std::mutex mutex;
  std::unique_ptr<platform::LockFile> lock;
  std::string path;
  int kind = 0;
};

HeldLock& Held() {
  static HeldLock held;
  return held;
}

int KindOfLetter(int letter) {
  for (int kind = 0; kind < kKindCount; ++kind)
    if (kLetters[kind] == letter) return kind;
  return -1;
}

bool LockFilePath(std::string& path, int& status) {
  char buffer[MAX_PATH] = "";
  status = srvPrd_FullPath_Get(kPathTraceLock, buffer);
  path = buffer;
  return status == 0;
}

// Opens the file for reading and writing, creating it when it is missing.
FILE* OpenOrCreate(const std::string& path, bool* created) {
  *created = false;
  if (FILE* file = platform::OpenFile(path, "r+b")) return file;
  FILE* file = platform::OpenFile(path, "w+b");
  if (file) *created = true;
  return file;
}

bool WriteOwner(FILE* file, char letter) {
  const char bytes[2] = {letter, 0};
  return std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(bytes, 1, 2, file) == 2 && std::fflush(file) == 0;
}

bool WriteOwner(const std::string& path, char letter) {
  FILE* file = platform::OpenFile(path, "r+b");
  if (!file) return false;
  bool ok = WriteOwner(file, letter);
  std::fclose(file);
  return ok;
}

void Forget(HeldLock& held) {
  held.lock.reset();  // closing the descriptor releases a lock it still has
  held.path.clear();
  held.kind = 0;
}

}  // namespace
}  // namespace parvio

using namespace parvio;

extern "C" int srvPrd_TraceLock(int kind) {
  if (kind < 0 || kind >= kKindCount) return kStatusBadArgument;
  std::string path;
  int status = 0;
  if (!LockFilePath(path, status)) return status;

  bool created = false;
  FILE* probe = OpenOrCreate(path, &created);
  if (!probe) return kStatusFileOpen;
  std::fclose(probe);

  auto lock = std::make_unique<platform::LockFile>(path);
  if (!lock->TryLock()) return kStatusTraceLockBusy;
  WriteOwner(path, kLetters[kind]);

  HeldLock& held = Held();
  std::lock_guard<std::mutex> guard(held.mutex);
  held.lock = std::move(lock);
  held.path = path;
  held.kind = kind;
  return kStatusOk;
}

extern "C" int srvPrd_TraceUnlock(int kind) {
  HeldLock& held = Held();
  std::lock_guard<std::mutex> guard(held.mutex);
  if (kind != held.kind) return kStatusBadArgument;
  if (held.lock) {
    WriteOwner(held.path, kLetters[0]);
    // The file goes while the lock is still held: a process that locked the
    // file between a release and the deletion would hold a lock on a file
    // that no longer exists, and the next one would take a second lock.
    ::unlink(platform::NativePath(held.path).c_str());
  }
  Forget(held);
  return kStatusOk;
}

extern "C" int srvPrd_TraceLockHeld(int kind) {
  HeldLock& held = Held();
  std::lock_guard<std::mutex> guard(held.mutex);
  return held.lock && held.lock->IsLocked() && held.kind == kind ? 1 : 0;
}

extern "C" int srvPrd_TraceLockUnlockCheck(int* kind) {
  std::string path;
  int status = 0;
  if (!LockFilePath(path, status)) return status;

  bool created = false;
  FILE* file = OpenOrCreate(path, &created);
  if (!file) return kStatusFileOpen;
  if (created) {
    WriteOwner(file, kLetters[0]);
    std::fclose(file);
    HeldLock& held = Held();
    {
      std::lock_guard<std::mutex> guard(held.mutex);
      Forget(held);
    }
    if (kind) *kind = 0;
    return kStatusOk;
  }

  platform::LockFile probe(path);
  int result = probe.TryLock() ? kStatusOk : kStatusTraceLockBusy;
  probe.Unlock();

  int letter = std::fseek(file, 0, SEEK_SET) == 0 ? std::fgetc(file) : EOF;
  std::fclose(file);
  int owner = KindOfLetter(letter);
  if (owner < 0) return kStatusBadArgument;
  if (kind) *kind = owner;
  return result;
}
