// The process-wide table of up to 32 channels behind the four exports. Two
// opens with the same port key and number share one slot and channel; one
// lock serialises every open, exchange and close of the process.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "commchannel.h"
#include "portmuxconst.h"

namespace portmux {

struct CommChannelSlot {
  std::unique_ptr<CCommChannel> channel;  // null for a free slot
  int useCount = 0;
  std::atomic<int> kind{kKindNone};       // read without the lock by GetCommMethod
  char portKey[kPortKeySize] = {};
  int number = 0;                         // station, or 1 for USB

  void Clear();
};

class CCommChannelTable {
 public:
  CCommChannelTable();
  virtual ~CCommChannelTable();
  CCommChannelTable(const CCommChannelTable&) = delete;
  CCommChannelTable& operator=(const CCommChannelTable&) = delete;

  int Open(const char* openText, int* handle);
  int Send(int handle, int station, const uint8_t* request, int length, uint8_t* reply, int* replyLength,
           int* checkMode);
  int Close(int handle);
  int GetMethod(int handle, int* kind) const;

  // The folder of the program with a trailing separator: marker files and
  // the frame log live there. Looked up at each use, so that an installation
  // moved by TAVREL_PROGRAM_DIR is followed.
  std::string ProgramFolder() const;

  // Transport kind of a port key from section "FORM" of "CommInf.ini"; 0 for none.
  int KindOfPort(const std::string& portKey) const;

 private:
  bool ValidHandle(int handle) const;
  std::unique_ptr<CCommChannel> CreateChannel(int kind);

  int m_slotCount = 0;
  std::unique_ptr<CommChannelSlot[]> m_slots;
  std::mutex m_tableLock;
};

// The one table of the library.
CCommChannelTable& ChannelTable();

}  // namespace portmux
