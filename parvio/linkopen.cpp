#include "parvio/linkopen.h"

#include <cstdio>

#include "linqor.h"
#include "onlineconstants.h"
#include "parvio/invset.h"

namespace {

constexpr const char* kFallbackPort = "COM2";

}  // namespace

extern "C" int srvPrd_Onc_Net_Open(int16_t station, int* handle) {
  stInvSet settings;
  srvPrd_Set_Rd(&settings);  // without a file the defaults it leaves apply

  stOncOpenParam param{};
  if (settings.usb != 0) std::snprintf(param.port, sizeof param.port, "USB");
  else if (settings.portIndex >= 0 && settings.portIndex <= parvio::kPortIndexMax)
    std::snprintf(param.port, sizeof param.port, "%s%d", "COM", settings.portIndex + 1);
  else std::snprintf(param.port, sizeof param.port, "%s", kFallbackPort);
  std::snprintf(param.baud, sizeof param.baud, "%s", parvio::BaudText(settings.baudIndex));
  std::snprintf(param.retries, sizeof param.retries, "%d", settings.retries);
  std::snprintf(param.timeout, sizeof param.timeout, "%d", settings.timeout);
  param.spare = settings.spare4;
  param.flow = settings.flowControl;
  param.station = station;

  int result = Onc_Net_Open_General(&param);
  // Handle 0 is a valid slot: a caller that closed it after a failed open
  // would close another link's channel.
  if (handle) *handle = result == 0 ? param.handle : -1;
  return result;
}
