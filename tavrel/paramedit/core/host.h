// What the editing window's window-free code needs of the application: its
// language texts, its current function-code file type, its work buffer,
// the concealed function-code levels, and the way a whole-set transfer is
// run while the user waits (the progress dialog). The application installs
// its own; without it texts come from the language module of the
// registry's country, transfers run on a plain thread and the levels are
// off.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace paramedit {

// One whole-set transfer: work runs on a worker thread; progress is asked
// from the thread that waits, with request 0 for the percentage (negative:
// failed) and 1 when the user cancels.
struct TransferJob {
  std::function<void()> work;
  std::function<int32_t(int request)> progress;
  int iconType = 0;
  std::string animationFile;  // file name in the program folder
  bool writing = false;
};

struct Host {
  std::function<std::string(uint32_t textId)> text{};
  std::function<int()> fileType{};
  std::function<void*()> workBuffer{};
  std::function<bool()> concealLevel1{};
  std::function<bool()> concealLevel2{};
  // Runs the job and returns once the waiting has ended (the work may still
  // be stopping then, see CPrmDataSet::IsTransferRunning).
  std::function<void(const TransferJob& job)> runTransfer{};
};

// The installed host; members left empty fall back to the defaults above.
Host& InstalledHost();
void InstallHost(const Host& host);

std::string Text(uint32_t textId);
int CurrentFileType();
void* AppWorkBuffer();
bool ConcealLevel1();
bool ConcealLevel2();
void RunTransfer(const TransferJob& job);

}  // namespace paramedit
