// Code accesses of the drive protocol that Parvio's online services share,
// and the link one call or transfer holds open.
#pragma once

#include <cstdint>

#include "linqor.h"
#include "parvio/linkopen.h"
#include "parvio/singleaccess.h"
#include "wintypes.h"

namespace parvio {

// Command 99 reads (sub-command 0) and writes (17) function codes; the
// first parameter byte of a code access is 3.
constexpr unsigned char kCommandCodes = 99;
constexpr unsigned char kSubRead = 0;
constexpr unsigned char kSubWrite = 17;
constexpr unsigned char kCodeAccess = 3;

// A little-endian word of a request or reply.
inline WORD Word(const unsigned char* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// A request's status: the exchange's failure, else the reply status check.
inline int RequestStatus(int exchange, const unsigned char* replyData) {
  return exchange != 0 ? exchange : srvPrd_Onc_STR_ERR_Chk(replyData);
}

// A link for the length of one call or transfer; closed whatever happened.
class TransferLink {
 public:
  explicit TransferLink(int station) : open_(srvPrd_Onc_Net_Open(static_cast<int16_t>(station), &handle_) == 0) {}
  ~TransferLink() {
    if (open_) Onc_Net_Close(handle_);  // its result is of no use here
  }
  TransferLink(const TransferLink&) = delete;
  TransferLink& operator=(const TransferLink&) = delete;
  bool open() const { return open_; }
  int handle() const { return handle_; }

 private:
  int handle_ = -1;
  bool open_;
};

}  // namespace parvio
