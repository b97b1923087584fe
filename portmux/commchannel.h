// The abstract channel that a slot of the channel table owns.
#pragma once

#include <cstdint>

namespace portmux {

class CCommChannelTable;

class CCommChannel {
 public:
  explicit CCommChannel(CCommChannelTable* owner) : m_pOwner(owner) {}
  virtual ~CCommChannel() = default;
  CCommChannel(const CCommChannel&) = delete;
  CCommChannel& operator=(const CCommChannel&) = delete;

  // 0 success; 1 failure; 4 already connected.
  virtual int Open(const char* openText) = 0;
  // 0 success, 1 failure. checkMode null means 0.
  virtual int Transmit(int station, const uint8_t* request, int length, uint8_t* reply, int* replyLength,
                       const int* checkMode) = 0;
  // 0, or 1 when the manager did not confirm.
  virtual int Close() = 0;

 protected:
  CCommChannelTable* m_pOwner;
};

}  // namespace portmux
