// Text files that Parvio writes: written beside their target and renamed
// over it once complete.
#pragma once

#include <cstdio>
#include <string>

#include "paths.h"
#include "textfile.h"

namespace parvio {

// A text file written beside its target and renamed over it once complete
// and on disk, so that a failed, stopped or killed save leaves the file that
// was there intact. What killed saves left beside the target goes first.
// Links and permissions are kept as platform::SaveTarget describes.
class PendingFile {
 public:
  explicit PendingFile(const std::string& path) : target_(platform::SaveTarget(platform::NativePath(path))) {
    platform::RemoveStaleTemporaries(target_);
    temp_ = platform::TemporaryBeside(target_);
    file_ = std::fopen(temp_.c_str(), "wb");
    if (file_) platform::TakePermissionsOf(target_, fileno(file_));
  }
  ~PendingFile() {
    if (file_) std::fclose(file_);
    if (!committed_) std::remove(temp_.c_str());
  }
  bool IsOpen() const { return file_ != nullptr; }
  // Writes text with every line break as CR LF, and drops CRs of its own.
  bool Write(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 32);
    for (char c : text) {
      if (c == '\r') continue;
      if (c == '\n') out += '\r';
      out += c;
    }
    return std::fwrite(out.data(), 1, out.size(), file_) == out.size();
  }
  bool Commit() {
    bool ok = std::fflush(file_) == 0 && platform::FlushToDisk(fileno(file_));
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (ok) ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
    committed_ = ok;
    return ok;
  }

 private:
  std::string target_, temp_;
  FILE* file_ = nullptr;
  bool committed_ = false;
};

}  // namespace parvio
