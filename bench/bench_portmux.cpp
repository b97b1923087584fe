// Round trips of a single-code read through CommSend against hubvox with line
// timing off: what the transport itself costs per exchange (framing, the
// manager message, the TCP round trip, the check byte).
#include <benchmark/benchmark.h>

#include "hubvoxfixture.h"
#include "portmux.h"
#include "testsupport.h"

namespace {

void BM_SingleCodeReadRoundTrip(benchmark::State& state) {
  // "CommInf.ini" of the installation names the transport of COM1.
  testsupport::ScopedEnv programFolder("TAVREL_PROGRAM_DIR", testsupport::InstalledProgramFolder());
  testsupport::HubvoxProcess hubvox;
  if (!hubvox.started()) {
    state.SkipWithError("hubvox did not start");
    return;
  }
  int handle = -1;
  if (CommOpen("COM1 38400 0 1000 DTR 256", &handle) != 0) {
    state.SkipWithError("CommOpen failed");
    return;
  }
  // F03: request header, 99/0, p16-p19 = 3 1 3 0, reply length 4.
  const unsigned char request[22] = {0xFF, 0x7A, 0x00, 0x00, 0x11, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 99,
                                     0,    0x00, 0x01, 0x06, 0x00, 0x03, 0x01, 0x03, 0x00, 0x04, 0x00};
  unsigned char reply[kPortmuxReplyBufferSize];
  for (auto _ : state) {
    int length = 0;
    if (CommSend(handle, 256, request, sizeof request, reply, &length, nullptr) != 0) {
      state.SkipWithError("CommSend failed");
      break;
    }
    benchmark::DoNotOptimize(reply[24]);
  }
  state.SetItemsProcessed(state.iterations());
  CommClose(handle);
}
BENCHMARK(BM_SingleCodeReadRoundTrip)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
