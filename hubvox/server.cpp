#include "server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/uio.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "frames.h"

namespace hubvox {
namespace {

// A line-timed reply sleeps until this long before its time and waits the
// rest awake: a wake-up from sleep comes late by a fraction of a
// millisecond, more on a busy machine, and every exchange would gain it.
constexpr auto kAwakeBeforeReply = std::chrono::microseconds(1000);

using Clock = std::chrono::steady_clock;

// The steady-clock time of a kernel receive time stamp (wall-clock time).
Clock::time_point SteadyTimeOf(const timespec& stamp) {
  timespec wall{};
  clock_gettime(CLOCK_REALTIME, &wall);
  const Clock::time_point now = Clock::now();
  const auto age = std::chrono::seconds(wall.tv_sec - stamp.tv_sec) +
                   std::chrono::nanoseconds(wall.tv_nsec - stamp.tv_nsec);
  return age > Clock::duration::zero() ? now - std::chrono::duration_cast<Clock::duration>(age) : now;
}

enum class ReadResult { kComplete, kClosed, kStalled, kIdle };

// No limit on the wait for the next message.
constexpr int kWaitForever = -1;

// The messages of one connection as they come in: whatever has arrived is
// read with one call, so that a message that arrives whole (as the drive
// link sends it) costs one read however it is split into header and
// payload. A client may wait as long as it likes before a message, but once
// one has begun each further part must come within the stall limit.
class MessageReader {
 public:
  MessageReader(int fd, int stallMs) : fd_(fd), stallMs_(stallMs), buffer_(kMessageHeaderSize + 0xFFFF) {
    // The kernel's receive time of each read: the moment this thread wakes
    // up to a message comes later, the later the busier the machine.
    const int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_TIMESTAMPNS, &one, sizeof one);
  }

  // The next n bytes; midMessage: they continue a message begun before.
  // *arrived (when given) is when the first of them reached the socket, or
  // when they were read where the kernel gave no time. A new message that
  // has not begun within idleMs (unless kWaitForever) is kIdle.
  ReadResult Read(uint8_t* out, size_t n, bool midMessage, Clock::time_point* arrived = nullptr,
                  int idleMs = kWaitForever) {
    for (size_t got = 0; got < n;) {
      if (begin_ == end_) {
        const bool begun = midMessage || got > 0;
        const ReadResult filled = Fill(begun ? stallMs_ : idleMs, begun ? ReadResult::kStalled : ReadResult::kIdle);
        if (filled != ReadResult::kComplete) return filled;
      }
      if (got == 0 && arrived) *arrived = stamp_;
      const size_t take = std::min(n - got, end_ - begin_);
      std::memcpy(out + got, buffer_.data() + begin_, take);
      begin_ += take;
      got += take;
    }
    return ReadResult::kComplete;
  }

 private:
  // Reads what has come, waiting at most limitMs for it (kWaitForever: no
  // limit); silence for that long is the given result.
  ReadResult Fill(int limitMs, ReadResult silent) {
    begin_ = end_ = 0;
    while (limitMs != kWaitForever) {
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, limitMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return silent;
      break;
    }
    iovec room{buffer_.data(), buffer_.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    for (;;) {
      msghdr header{};
      header.msg_iov = &room;
      header.msg_iovlen = 1;
      header.msg_control = control;
      header.msg_controllen = sizeof control;
      const ssize_t r = ::recvmsg(fd_, &header, 0);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return ReadResult::kClosed;
      end_ = static_cast<size_t>(r);
      stamp_ = Clock::now();
      for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
        timespec received{};
        std::memcpy(&received, CMSG_DATA(c), sizeof received);
        stamp_ = SteadyTimeOf(received);
      }
      return ReadResult::kComplete;
    }
  }

  int fd_;
  int stallMs_;
  std::vector<uint8_t> buffer_;
  size_t begin_ = 0, end_ = 0;
  Clock::time_point stamp_;
};

// On a busy machine a thread whose timer has run out waits for a processor
// behind the running ones, often for milliseconds, and a line-timed reply
// leaves that much late. The lowest real-time priority lets it run at once;
// a connection's thread asks for it when it first waits for a reply's time
// (it only ever sleeps, answers and waits out the last moments of a reply's
// time), not before: a real-time thread answers an untimed exchange a few
// microseconds slower. Where the system does not grant it, the thread runs
// as before.
void PreferPromptWakeUps() {
  thread_local bool asked = false;
  if (asked) return;
  asked = true;
  sched_param lowest{};
  lowest.sched_priority = sched_get_priority_min(SCHED_FIFO);
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &lowest);
}

bool SendAll(int fd, const Bytes& b) {
  size_t sent = 0;
  while (sent < b.size()) {
    ssize_t r = ::send(fd, b.data() + sent, b.size() - sent, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    sent += static_cast<size_t>(r);
  }
  return true;
}

Bytes HandlePayload(int32_t handle) {
  Bytes p;
  Append32(p, static_cast<uint32_t>(handle));
  return p;
}

}  // namespace

Server::Server(Options options, DriveTable table)
    : options_(std::move(options)), table_(std::move(table)), lineTiming_(options_.lineTiming) {}

Server::~Server() {
  if (listenFd_ >= 0) ::close(listenFd_);
}

bool Server::Listen(std::string& error) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) {
    error = std::string("cannot create a socket: ") + std::strerror(errno);
    return false;
  }
  int one = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(options_.port));
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    int e = errno;
    if (e == EADDRINUSE)
      error = "port " + std::to_string(options_.port) +
              " on 127.0.0.1 is already in use (another hubvox may be running)";
    else
      error = "cannot listen on 127.0.0.1:" + std::to_string(options_.port) + ": " + std::strerror(e);
    return false;
  }
  if (::listen(listenFd_, 64) != 0) {
    error = std::string("listen failed: ") + std::strerror(errno);
    return false;
  }
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  return true;
}

void Server::Run(int stopFd) {
  uint64_t nextConnection = 1;
  while (true) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopFd, POLLIN, 0}};
    int ready = ::poll(fds, 2, 1000);
    if (ready < 0 && errno != EINTR) break;
    if (fds[1].revents) break;
    const size_t served = ReapClients(false);
    if (ready <= 0 || !(fds[0].revents & POLLIN)) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    if (!AdmitClient(served)) {
      ::close(fd);
      continue;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto client = std::make_unique<Client>();
    client->fd = fd;
    Client* raw = client.get();
    uint64_t id = nextConnection++;
    std::lock_guard lock(clientsMutex_);
    clients_.push_back(std::move(client));
    raw->thread = std::thread([this, raw, id] { Serve(raw, id); });
  }
  ::close(listenFd_);
  listenFd_ = -1;
  {
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopSignal_.notify_all();
  {
    // Wake every client thread out of its read; each ends by itself.
    std::lock_guard lock(clientsMutex_);
    for (auto& c : clients_) ::shutdown(c->fd, SHUT_RDWR);
  }
  ReapClients(true);
}

void Server::Pause(int ms) {
  if (ms > 0) PauseUntil(Clock::now() + std::chrono::milliseconds(ms));
}

void Server::PauseUntil(Clock::time_point deadline) {
  std::unique_lock lock(stopMutex_);
  stopSignal_.wait_until(lock, deadline, [this] { return stopping_.load(); });
}

void Server::ReplyAt(Clock::time_point deadline) {
  PreferPromptWakeUps();
  PauseUntil(deadline - kAwakeBeforeReply);
  while (Clock::now() < deadline && !stopping_.load()) {
  }
}

uint64_t Server::ReleasesSoFar() {
  std::lock_guard lock(stopMutex_);
  return releases_;
}

void Server::HoldUntilReleased(uint64_t seen) {
  std::unique_lock lock(stopMutex_);
  stopSignal_.wait(lock, [&] { return stopping_.load() || releases_ != seen; });
}

void Server::LetHeldAnswersGo() {
  {
    std::lock_guard lock(stopMutex_);
    ++releases_;
  }
  stopSignal_.notify_all();
}

bool Server::AdmitClient(size_t served) {
  const size_t cap = static_cast<size_t>(options_.maxClients);
  if (served < cap) {
    if (refused_ > 0) {
      std::fprintf(stderr, "hubvox: accepting connections again (%llu refused while %zu were open)\n",
                   static_cast<unsigned long long>(refused_), cap);
      refused_ = 0;
    }
    return true;
  }
  if (refused_++ == 0)
    std::fprintf(stderr, "hubvox: %zu connections are open, the most it serves; refusing new ones until one closes\n",
                 cap);
  return false;
}

size_t Server::ReapClients(bool all) {
  std::list<std::unique_ptr<Client>> finished;
  size_t served = 0;
  {
    std::lock_guard lock(clientsMutex_);
    for (auto it = clients_.begin(); it != clients_.end();) {
      if (all || (*it)->done) {
        finished.push_back(std::move(*it));
        it = clients_.erase(it);
      } else {
        ++it;
      }
    }
    served = clients_.size();
  }
  for (auto& c : finished) {
    if (c->thread.joinable()) c->thread.join();
    ::close(c->fd);
  }
  return served;
}

void Server::Serve(Client* client, uint64_t connection) {
  const int fd = client->fd;
  // Line-timed replies keep to their time within microseconds: the
  // default slack of a timer would make each of them late.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  MessageReader reader(fd, options_.stalledMessageMs);
  const auto ended = [&](ReadResult read) {
    if (read == ReadResult::kStalled)
      std::fprintf(stderr, "hubvox: connection %llu sent part of a message and nothing more for %d ms; closing it\n",
                   static_cast<unsigned long long>(connection), options_.stalledMessageMs);
    if (read == ReadResult::kIdle)
      std::fprintf(stderr, "hubvox: connection %llu holds no open channel and sent nothing for %d ms; closing it\n",
                   static_cast<unsigned long long>(connection), options_.idleConnectionMs);
    return read != ReadResult::kComplete;
  };
  // A connection with an open channel may rest between exchanges as long as
  // it likes; one without holds a place that a client with work could use.
  bool holdsChannel = false;
  while (true) {
    auto received = std::make_shared<Bytes>(kMessageHeaderSize);
    Bytes& message = *received;
    Clock::time_point arrived;
    const int idleMs = holdsChannel ? kWaitForever : options_.idleConnectionMs;
    if (ended(reader.Read(message.data(), kMessageHeaderSize, false, &arrived, idleMs))) break;
    if (message[0] != kRequestMark) {
      std::fprintf(stderr, "hubvox: connection %llu sent a message without the request mark; closing it\n",
                   static_cast<unsigned long long>(connection));
      break;
    }
    const size_t length = Get16(&message[6]);
    if (message[2] != kControlMessage && length + kMessageHeaderSize > kMaxLinkMessage) {
      std::fprintf(stderr, "hubvox: connection %llu announced a %zu-byte message; closing it\n",
                   static_cast<unsigned long long>(connection), length + kMessageHeaderSize);
      break;
    }
    message.resize(kMessageHeaderSize + length);
    if (ended(reader.Read(message.data() + kMessageHeaderSize, length, true))) break;
    if (options_.verbose) std::fprintf(stderr, "hubvox: <- %s\n", Hex(message).c_str());
    const SharedBytes reply = Handle(connection, received, arrived);
    if (message[2] == kOpenMessage || message[2] == kCloseMessage) holdsChannel = HoldsChannel(connection);
    if (!reply) continue;
    if (options_.verbose) std::fprintf(stderr, "hubvox: -> %s\n", Hex(*reply).c_str());
    if (!SendAll(fd, *reply)) break;
  }
  DropChannelsOf(connection);
  client->done = true;
}

Server::SharedBytes Server::Handle(uint64_t connection, const SharedBytes& message, Clock::time_point arrived) {
  switch ((*message)[2]) {
    case kOpenMessage: return std::make_shared<const Bytes>(OnOpen(connection, message));
    case kCloseMessage: return std::make_shared<const Bytes>(OnClose(connection, message));
    case kDataMessage: return OnData(message, arrived);
    case kControlMessage: {
      std::string text(message->begin() + kMessageHeaderSize, message->end());
      return std::make_shared<const Bytes>(ControlAnswerMessages(Control(text)));
    }
    default:
      std::fprintf(stderr, "hubvox: unknown message type 0x%02X ignored\n", (*message)[2]);
      return nullptr;
  }
}

void Server::Record(uint8_t type, const ChannelInfo& channel, const SharedBytes& message) {
  lastReceived_[type] = message;
  history_.Add(type, channel, *message);
}

Bytes Server::OnOpen(uint64_t connection, const SharedBytes& shared) {
  const Bytes& message = *shared;
  // Payload: 32-bit time-out, then the open text with its NUL.
  const size_t payload = message.size() - kMessageHeaderSize;
  std::optional<ChannelInfo> ch;
  if (payload >= 5) {
    const char* text = reinterpret_cast<const char*>(&message[kMessageHeaderSize + 4]);
    ch = ParseOpenText(std::string(text, strnlen(text, payload - 4)));
  }
  std::lock_guard lock(mutex_);
  if (!ch) {
    Record(kOpenMessage, ChannelInfo{}, shared);
    std::fprintf(stderr, "hubvox: open refused: the open text is not understood\n");
    return ReplyMessage(kOpenMessage, HandlePayload(-1));
  }
  ch->timeoutMs = static_cast<int>(Get32(&message[kMessageHeaderSize]));
  ch->connection = connection;
  AppliedFaults faults = faults_.Apply(*ch, FaultStage::kOpen);
  bool refused = faults.refuseOpen;
  auto mapped = options_.ports.find(ch->portKey);
  if (!refused && mapped != options_.ports.end() && ch->station != kSimulatorStation) {
    std::string error;
    ch->serial = SerialFor(mapped->second, error);
    if (!ch->serial) {
      std::fprintf(stderr, "hubvox: open of %s refused: %s\n", ch->portKey.c_str(), error.c_str());
      refused = true;
    }
  }
  if (!refused) {
    ch->handle = nextHandle_++;
    channels_[ch->handle] = *ch;
  }
  Record(kOpenMessage, *ch, shared);
  return ReplyMessage(kOpenMessage, HandlePayload(refused ? -1 : ch->handle));
}

Bytes Server::OnClose(uint64_t connection, const SharedBytes& shared) {
  const Bytes& message = *shared;
  std::lock_guard lock(mutex_);
  ChannelInfo ch;
  if (message.size() >= kMessageHeaderSize + 4) {
    int32_t handle = static_cast<int32_t>(Get32(&message[kMessageHeaderSize]));
    if (auto it = channels_.find(handle); it != channels_.end()) ch = it->second;
  }
  Record(kCloseMessage, ch, shared);
  AppliedFaults faults = faults_.Apply(ch, FaultStage::kClose);
  if (faults.closeType >= 0) return ReplyMessage(static_cast<uint8_t>(faults.closeType), {});
  if (ch.handle >= 0) channels_.erase(ch.handle);
  return ReplyMessage(kCloseMessage, {});
}

bool Server::HoldsChannel(uint64_t connection) {
  std::lock_guard lock(mutex_);
  return std::any_of(channels_.begin(), channels_.end(),
                     [&](const auto& kv) { return kv.second.connection == connection; });
}

void Server::DropChannelsOf(uint64_t connection) {
  std::lock_guard lock(mutex_);
  std::erase_if(channels_, [&](const auto& kv) { return kv.second.connection == connection; });
}

SimDrive& Server::DriveFor(int station) {
  auto& drive = drives_[station];
  if (!drive) {
    drive = std::make_unique<SimDrive>(table_);
    drive->run.Seed(*drive, station);
  }
  return *drive;
}

std::shared_ptr<SerialPort> Server::SerialFor(const std::string& device, std::string& error) {
  if (auto open = serialPorts_[device].lock()) return open;
  auto port = SerialPort::Open(device, error);
  serialPorts_[device] = port;
  return port;
}

Server::SharedBytes Server::OnData(const SharedBytes& shared, Clock::time_point arrived) {
  const Bytes& message = *shared;
  const size_t payload = message.size() - kMessageHeaderSize;
  if (payload < 4) return std::make_shared<const Bytes>(ReplyMessage(kDataMessage, HandlePayload(-1)));
  const int32_t handle = static_cast<int32_t>(Get32(&message[kMessageHeaderSize]));
  const Bytes frame(message.begin() + kMessageHeaderSize + 4, message.end());

  ChannelInfo ch;
  AppliedFaults faults;
  std::optional<Bytes> replyFrame;  // nullopt: the drive stays silent
  uint64_t releases = 0;
  {
    std::lock_guard lock(mutex_);
    auto it = channels_.find(handle);
    if (it == channels_.end()) {
      Record(kDataMessage, ChannelInfo{}, shared);
      return std::make_shared<const Bytes>(ReplyMessage(kDataMessage, HandlePayload(handle)));
    }
    ch = it->second;
    Record(kDataMessage, ch, shared);
    faults = faults_.Apply(ch, FaultStage::kData);
    if (faults.mute) return nullptr;
    if (faults.hold) releases = ReleasesSoFar();
    if (!ch.serial && !faults.noReply) {
      std::string why;
      auto request = ParseFrame(frame, faults.checkMode >= 0 ? faults.checkMode : kCheckAuto, &why);
      if (!request) {
        if (options_.verbose) std::fprintf(stderr, "hubvox: frame ignored: %s\n", why.c_str());
      } else if (auto answer = DriveFor(ch.station).Answer(request->payload, faults.quirks)) {
        if (faults.firstByte >= 0 && !answer->empty()) (*answer)[0] = static_cast<uint8_t>(faults.firstByte);
        if (faults.truncate >= 0 && answer->size() > static_cast<size_t>(faults.truncate))
          answer->resize(static_cast<size_t>(faults.truncate));
        Frame out = *request;
        out.payload = std::move(*answer);
        replyFrame = BuildFrame(out);
        if (faults.badCheck && out.checkMode != kCheckNone) replyFrame->back() ^= 0xFF;
      }
    }
  }

  if (faults.hold) HoldUntilReleased(releases);
  Pause(faults.delayMs);
  const bool timed = lineTiming_.load() && !ch.usb;
  std::optional<Clock::time_point> leaveAt;
  if (ch.serial && !faults.noReply) {
    LineSettings line{ch.baud, ch.dataBits, ch.stopBits, ch.parity, ch.flow};
    Bytes got = ch.serial->Exchange(frame, line, ch.timeoutMs);
    if (!got.empty()) replyFrame = std::move(got);
  } else if (!replyFrame) {
    // A silent drive costs the whole time-out, as on a real line.
    Pause(timed ? std::max(ch.timeoutMs, TimeoutFloorMs(ch.baud)) : ch.timeoutMs);
  } else if (timed) {
    // The reply leaves when the line would have carried the request and the
    // reply since the request arrived: the work above is part of that time,
    // not added to it.
    leaveAt = arrived + std::chrono::milliseconds(std::max(faults.delayMs, 0)) +
              std::chrono::microseconds(LineTimeUs(frame.size() + replyFrame->size(), ch.baud));
  }

  Bytes out = HandlePayload(handle);
  if (replyFrame) out.insert(out.end(), replyFrame->begin(), replyFrame->end());
  auto reply = std::make_shared<const Bytes>(ReplyMessage(kDataMessage, out));
  // Built before the wait, so that only the send follows the reply's time.
  if (leaveAt) ReplyAt(*leaveAt);
  std::lock_guard lock(mutex_);
  lastDataReply_ = reply;
  if (replyFrame && !ch.serial) CountExchange(ch, frame.size(), replyFrame->size());
  return reply;
}

}  // namespace hubvox
