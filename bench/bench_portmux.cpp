// What one drive exchange through the transport costs against the loopback
// TCP itself. BM_SingleCodeReadRoundTrip times CommSend of a single-code read
// against hubvox with line timing off (framing, the manager message, the TCP
// round trip, the check byte). BM_ExchangeAgainstPingPong runs the same
// exchanges in turns with a bare ping-pong of the very same bytes between two
// plain sockets, the answering one in a process of its own as hubvox is, and
// prints the ratio it is judged by: exchange time over ping-pong time, target
// at most 1.5.
//
//   build/bench/bench_portmux --benchmark_filter=PingPong
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "hubvoxfixture.h"
#include "portmux.h"
#include "testsupport.h"

namespace {

constexpr double kTargetRatio = 1.5;
constexpr int kStation = 256;
// F03: request header, 99/0, p16-p19 = 3 1 3 0, reply length 4.
constexpr unsigned char kRequest[22] = {0xFF, 0x7A, 0x00, 0x00, 0x11, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 99,
                                        0,    0x00, 0x01, 0x06, 0x00, 0x03, 0x01, 0x03, 0x00, 0x04, 0x00};

bool ReadAll(int fd, uint8_t* buf, size_t n) {
  for (size_t got = 0; got < n;) {
    const ssize_t r = ::recv(fd, buf + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

bool WriteAll(int fd, const uint8_t* buf, size_t n) {
  return ::send(fd, buf, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
}

// Two connected loopback sockets: the client's end here, the server's end
// served by a child process that answers each request of `requestBytes`
// with `replyBytes` bytes, as the manager answers the transport.
class PingPong {
 public:
  PingPong(size_t requestBytes, size_t replyBytes) : request_(requestBytes, 0xA5), reply_(replyBytes, 0x5A) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      ::close(listener);
      return;
    }
    client_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(client_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(listener);
      return;
    }
    const int served = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    const int one = 1;
    ::setsockopt(served, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::vector<uint8_t> in(request_.size());
    server_ = ::fork();
    if (server_ == 0) {
      // Only system calls from here on: the parent has threads.
      while (ReadAll(served, in.data(), in.size()) && WriteAll(served, reply_.data(), reply_.size())) {
      }
      ::_exit(0);
    }
    ::close(served);
  }
  ~PingPong() {
    if (client_ >= 0) {
      ::shutdown(client_, SHUT_RDWR);
      ::close(client_);
    }
    if (server_ > 0) ::waitpid(server_, nullptr, 0);
  }
  bool ready() const { return server_ > 0; }

  bool RoundTrip() {
    uint8_t in[kPortmuxReplyBufferSize + 64];
    return WriteAll(client_, request_.data(), request_.size()) && ReadAll(client_, in, reply_.size());
  }

 private:
  std::vector<uint8_t> request_, reply_;
  int client_ = -1;
  pid_t server_ = -1;
};

// A transport channel to the simulated drive of a hubvox of its own.
class Transport {
 public:
  Transport() {
    if (hubvox_.started() && CommOpen("COM1 38400 0 1000 DTR 256", &handle_) != 0) handle_ = -1;
  }
  ~Transport() {
    if (handle_ >= 0) CommClose(handle_);
  }
  bool ready() const { return handle_ >= 0; }
  const testsupport::HubvoxProcess& hubvox() const { return hubvox_; }

  bool Exchange() {
    int length = 0;
    const bool ok = CommSend(handle_, kStation, kRequest, sizeof kRequest, reply_, &length, nullptr) == 0;
    benchmark::DoNotOptimize(reply_[0]);
    return ok;
  }

 private:
  // "CommInf.ini" of the installation names the transport of COM1.
  testsupport::ScopedEnv programFolder_{"TAVREL_PROGRAM_DIR", testsupport::InstalledProgramFolder()};
  testsupport::HubvoxProcess hubvox_;
  int handle_ = -1;
  unsigned char reply_[kPortmuxReplyBufferSize];
};

void BM_SingleCodeReadRoundTrip(benchmark::State& state) {
  Transport transport;
  if (!transport.ready()) {
    state.SkipWithError("no transport channel to hubvox");
    return;
  }
  for (auto _ : state) {
    if (!transport.Exchange()) {
      state.SkipWithError("CommSend failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SingleCodeReadRoundTrip)->UseRealTime();

// Microseconds per call of work, over `count` calls.
template <class Work>
double MicrosecondsEach(int count, Work work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i)
    if (!work()) return -1;
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / count;
}

void BM_ExchangeAgainstPingPong(benchmark::State& state) {
  Transport transport;
  if (!transport.ready() || !transport.Exchange()) {
    state.SkipWithError("no transport channel to hubvox");
    return;
  }
  // The ping-pong moves exactly the manager messages of one exchange.
  const size_t requestBytes = transport.hubvox().LastMessage("data").size();
  const size_t replyBytes = transport.hubvox().LastMessage("reply").size();
  PingPong pingPong(requestBytes, replyBytes);
  if (!pingPong.ready() || requestBytes == 0 || replyBytes == 0) {
    state.SkipWithError("no loopback ping-pong");
    return;
  }
  // Short turns of each, so that a load on the machine falls on both alike;
  // the best turn of each counts.
  constexpr int kTurn = 500;
  double exchangeUs = 1e300, pingPongUs = 1e300;
  for (auto _ : state) {
    const double e = MicrosecondsEach(kTurn, [&] { return transport.Exchange(); });
    const double p = MicrosecondsEach(kTurn, [&] { return pingPong.RoundTrip(); });
    if (e < 0 || p < 0) {
      state.SkipWithError("an exchange failed");
      return;
    }
    exchangeUs = std::min(exchangeUs, e);
    pingPongUs = std::min(pingPongUs, p);
    state.SetIterationTime((e + p) * kTurn / 1e6);
  }
  state.counters["exchange_us"] = exchangeUs;
  state.counters["pingpong_us"] = pingPongUs;
  state.counters["ratio"] = exchangeUs / pingPongUs;
  state.counters["target_ratio"] = kTargetRatio;
  state.counters["request_bytes"] = static_cast<double>(requestBytes);
  state.counters["reply_bytes"] = static_cast<double>(replyBytes);
}
BENCHMARK(BM_ExchangeAgainstPingPong)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
