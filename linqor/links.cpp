// The request header, the raw exchange and opening and closing links.
#include <cstdio>
#include <cstring>
#include <string>

#include "linqor.h"
#include "linqorconst.h"
#include "portmux.h"

namespace {

// A text field of the open record; it need not carry its NUL.
std::string Field(const char (&field)[20]) { return std::string(field, strnlen(field, sizeof field)); }

// 0 selects DTR and 1 selects RTS. Any other value, such as the -1 that Onc_Net_Open sets, gives
// an empty flow word, which CommOpen accepts.
const char* FlowWord(int32_t flow) {
  switch (flow) {
    case 0: return "DTR";
    case 1: return "RTS";
    default: return "";
  }
}

}  // namespace

extern "C" {

// Always returns 0, including for a null header. Only the low 16 bits of the handle name the
// channel. The link bytes are written only when the channel reports one of the three known
// transports; otherwise those bytes keep what the caller put there. Bytes from 10 to 11 are not
// touched.
TAVREL_EXPORT int SetFixedHeaderData(unsigned char* header, int handle) {
  if (!header) return 0;
  header[0] = linqor::kRequestMark;
  int kind = 0;
  if (GetCommMethod(handle & 0xFFFF, &kind) == 0 && (kind == kPortmuxRs232c || kind == kPortmuxRs485 ||
                                                      kind == kPortmuxUsb))
    std::memcpy(header + 1, linqor::kLinkBytes, sizeof linqor::kLinkBytes);
  header[4] = linqor::kFixed4;
  header[5] = 0x00;
  std::memset(header + 6, 0xFF, 4);
  header[12] = 0x00;
  header[13] = linqor::kFixed13;
  return 0;
}

// 0 selects the sum and 1 the CRC; every other mode sends without a check. The reply length that
// CommSend reports is dropped.
TAVREL_EXPORT int CommExecProc(int handle, short station, const unsigned char* request, unsigned short length,
                               unsigned char* reply, short checkMode) {
  int mode = checkMode == 0 ? kPortmuxCheckSum : checkMode == 1 ? kPortmuxCheckCrc : kPortmuxCheckNone;
  int received = 0;
  return CommSend(handle, station, request, length, reply, &received, &mode);
}

TAVREL_EXPORT int Onc_Net_Open_General(stOncOpenParam* param) {
  if (!param) return 1;
  const std::string port = Field(param->port);
  char text[128];
  // An exact "USB" port gives, for example, "USB 1 1000". Baud, retries, flow and station are then
  // left out.
  if (port == "USB")
    std::snprintf(text, sizeof text, "%s 1 %s", port.c_str(), Field(param->timeout).c_str());
  else
    std::snprintf(text, sizeof text, "%s %s %s %s %s %d", port.c_str(), Field(param->baud).c_str(),
                  Field(param->retries).c_str(), Field(param->timeout).c_str(), FlowWord(param->flow),
                  param->station);
  int handle = -1;
  if (CommOpen(text, &handle) != 0) return 1;
  // The handle is stored only when CommOpen succeeds.
  param->handle = handle;
  return 0;
}

TAVREL_EXPORT int Onc_Net_Open(const char* port, const char* baud, const char* retries, const char* timeout,
                               int station, int* handle) {
  stOncOpenParam param{};
  // Texts longer than 19 characters are cut to fit the field, and a null text leaves its field
  // empty.
  auto copy = [](char (&field)[20], const char* text) {
    if (text) std::snprintf(field, sizeof field, "%s", text);
  };
  copy(param.port, port);
  copy(param.baud, baud);
  copy(param.retries, retries);
  copy(param.timeout, timeout);
  param.flow = -1;
  param.station = station;
  int result = Onc_Net_Open_General(&param);
  if (result == 0 && handle) *handle = param.handle;
  return result;
}

// Every non-zero result of CommClose maps to 1: a bad handle, remaining users, or an unconfirmed
// close.
TAVREL_EXPORT int Onc_Net_Close(int handle) { return CommClose(handle) != 0 ? 1 : 0; }

}  // extern "C"
