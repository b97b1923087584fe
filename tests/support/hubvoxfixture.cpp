/*
 * Starts the hubvox program as a child process, learns its port from its stdout, and talks to it
 * over loopback TCP. ManagerConnection sends one message with an 8-byte header and reads one
 * reply. HubvoxControl turns text commands into control messages and joins paged answers.
 * HubvoxProcess ties these to the process's life: it starts it, stops or kills it, and exports its
 * port while it runs. FrozenHubvox holds the process stopped for its own lifetime, and the
 * remaining helpers build serial frames with check bytes and give settings cases with their timing
 * bounds.
 */
#include "hubvoxfixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "sha256.h"

extern char** environ;

namespace testsupport {
namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 10000;
constexpr uint8_t kControlType = 0x70;
// A control answer longer than a message comes in pages; all but the last
// carry this mark in header byte 3.
constexpr size_t kPageMarkOffset = 3;
constexpr uint8_t kMorePages = 0x01;

// send may write only part of the data, so the loop continues until all is sent. MSG_NOSIGNAL
// turns a closed peer into a false return instead of a SIGPIPE.
bool SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// A recv result of 0 (peer closed) or an error, including the SO_RCVTIMEO time-out, fails the
// whole read.
bool ReadFull(int fd, uint8_t* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::recv(fd, buf + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

// A death by signal is mapped as a shell maps it, 128 plus the signal, so SIGKILL (9) gives 137. A
// status that is neither an exit nor a signal gives -1.
int ExitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

// Byte 0 is left out of the sum, and the sum is negated so that bytes 1 onward plus the check byte
// total 0 modulo 256. For example, bytes after the first of 01 02 sum to 3, giving FD, and 3 + FD
// = 100 hex.
uint8_t SumCheckByte(const std::vector<uint8_t>& frame) {
  uint8_t sum = 0;
  for (size_t i = 1; i < frame.size(); ++i) sum = static_cast<uint8_t>(sum + frame[i]);
  return static_cast<uint8_t>(-sum);
}

// Unlike the sum, the CRC covers every byte including the first. Only the low byte of the 16-bit
// result is returned.
uint8_t CrcCheckByte(const std::vector<uint8_t>& frame) {
  uint16_t crc = 0xFFFF;
  for (uint8_t b : frame) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return static_cast<uint8_t>(crc);
}

namespace {
// Mode 0 appends the sum byte and mode 1 the CRC byte; any other mode, such as 2, appends nothing.
std::vector<uint8_t> WithCheckByte(std::vector<uint8_t> frame, int checkMode) {
  if (checkMode == 0) frame.push_back(SumCheckByte(frame));
  if (checkMode == 1) frame.push_back(CrcCheckByte(frame));
  return frame;
}
}  // namespace

std::vector<uint8_t> Frame232(const std::vector<uint8_t>& payload, int checkMode) {
  // The length counts the payload plus the check byte and is stored little-endian in bytes 1 and
  // 2. For example, a 3-byte payload in mode 0 gives length 4, header 5A 04 00, and a 7-byte
  // frame.
  const size_t length = payload.size() + (checkMode == 2 ? 0 : 1);
  std::vector<uint8_t> f = {0x5A, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
  f.insert(f.end(), payload.begin(), payload.end());
  return WithCheckByte(std::move(f), checkMode);
}

std::vector<uint8_t> Frame485(uint8_t station, const std::vector<uint8_t>& payload, int checkMode) {
  // The length in byte 8 counts the last four header bytes, the payload and any check byte. It is
  // stored in a single byte, and the station goes in byte 2.
  const size_t length = payload.size() + (checkMode == 2 ? 4 : 5);
  std::vector<uint8_t> f = {0x96, 0xFA, station, 0, 0, 0, 0, 0, static_cast<uint8_t>(length), 0,
                            0xFB, 0x01, 0x80, 0x00};
  f.insert(f.end(), payload.begin(), payload.end());
  return WithCheckByte(std::move(f), checkMode);
}

// The layout is the time-out as 4 little-endian bytes, then the text, then one zero byte left by
// the zero-filled vector. For example, 1000 ms becomes E8 03 00 00.
std::vector<uint8_t> OpenPayload(uint32_t timeoutMs, const std::string& text) {
  std::vector<uint8_t> payload(4 + text.size() + 1, 0);
  for (int i = 0; i < 4; ++i) payload[i] = static_cast<uint8_t>(timeoutMs >> (8 * i));
  std::copy(text.begin(), text.end(), payload.begin() + 4);
  return payload;
}

ManagerConnection::ManagerConnection(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  // The 10-second receive time-out keeps Receive from waiting forever on a hubvox that never
  // answers.
  timeval tv{10, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  // connected_ is set only here, so a failed socket call leaves the connection unusable, and
  // Exchange and Receive then return empty.
  connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

ManagerConnection::~ManagerConnection() {
  if (fd_ >= 0) ::close(fd_);
}

// Byte 0 is FF, byte 2 holds the type, and bytes 6 and 7 hold the payload length little-endian;
// the other header bytes are zero. The request uses the same 8-byte header that Receive parses.
std::vector<uint8_t> ManagerConnection::Exchange(uint8_t type, const std::vector<uint8_t>& payload) {
  std::string msg(8, '\0');
  msg[0] = static_cast<char>(0xFF);
  msg[2] = static_cast<char>(type);
  msg[6] = static_cast<char>(payload.size() & 0xFF);
  msg[7] = static_cast<char>((payload.size() >> 8) & 0xFF);
  msg.append(payload.begin(), payload.end());
  if (!connected_ || !SendAll(fd_, msg)) return {};
  return Receive();
}

std::vector<uint8_t> ManagerConnection::Receive() {
  std::vector<uint8_t> reply(8);
  if (!connected_ || !ReadFull(fd_, reply.data(), 8)) return {};
  // The reply's length sits in the same header bytes 6 and 7 as the request's. Any short read
  // returns empty rather than a partial reply.
  reply.resize(8 + static_cast<size_t>(reply[6] | (reply[7] << 8)));
  if (!ReadFull(fd_, reply.data() + 8, reply.size() - 8)) return {};
  return reply;
}

// The result is true only when the peer has closed: poll reports the socket readable and a peeking
// recv returns 0 bytes. Pending data or a time-out gives false, and MSG_PEEK leaves any data
// unread.
bool ManagerConnection::WaitForClose(int timeoutMs) {
  if (!connected_) return false;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  char byte = 0;
  return ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Each command opens a fresh connection. Every reply's payload is appended while header byte 3
// carries the more-pages mark. An empty reply, a short reply or one of another type ends the
// command with a transport error.
std::string HubvoxControl::Command(const std::string& command) const {
  ManagerConnection connection(port_);
  if (!connection.connected()) return "error transport: cannot connect";
  std::vector<uint8_t> reply = connection.Exchange(kControlType, std::vector<uint8_t>(command.begin(), command.end()));
  std::string answer;
  for (;;) {
    if (reply.size() < 8 || reply[2] != kControlType) return "error transport: no answer";
    answer.append(reply.begin() + 8, reply.end());
    if (reply[kPageMarkOffset] != kMorePages) return answer;
    reply = connection.Receive();
  }
}

// A bare "ok" gives an empty string. "ok" followed by a blank or a newline gives the rest, so "ok
// data=5" gives "data=5". Anything else records a non-fatal test failure and returns empty.
std::string HubvoxControl::Must(const std::string& command) const {
  std::string answer = Command(command);
  if (answer == "ok") return {};
  if (answer.rfind("ok", 0) == 0 && (answer[2] == ' ' || answer[2] == '\n')) return answer.substr(3);
  ADD_FAILURE() << "hubvox control \"" << command << "\" answered \"" << answer << "\"";
  return {};
}

// Polls every 5 ms without blocking. The result is -1 on a waitpid error or when the child is
// still running at the deadline.
int WaitForExit(pid_t pid, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return ExitStatusOf(status);
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Returns the port, or 0 on failure. The pipe is close-on-exec, so only the copy placed on stdout
// reaches the child. Closing the write end here lets read see the end of the stream once hubvox
// exits.
int StartHubvox(const std::vector<std::string>& args, pid_t* pid, int* exitStatus) {
  *pid = -1;
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return 0;
  const std::string program = InstalledProgramFolder() + "hubvox";
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  int rc = posix_spawn(pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    *pid = -1;
    return 0;
  }
  // The one line on its stdout names the port once it accepts connections.
  const std::string marker = "hubvox listening on 127.0.0.1:";
  std::string seen;
  int port = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (port == 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    // A poll that times out or is interrupted just loops back to check the deadline again.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[256];
    ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;  // it ended
    seen.append(buf, static_cast<size_t>(n));
    size_t at = seen.find(marker);
    size_t eol = at == std::string::npos ? std::string::npos : seen.find('\n', at);
    if (eol != std::string::npos) port = std::atoi(seen.c_str() + at + marker.size());
  }
  ::close(out[0]);
  // On failure, waiting up to 2 s lets the caller report why the child ended; the status stays -1
  // if it is still running.
  if (port == 0 && exitStatus) *exitStatus = WaitForExit(*pid, 2000);
  return port;
}

HubvoxProcess::HubvoxProcess(const HubvoxOptions& options) {
  const std::string folder = InstalledProgramFolder() + "Hubvox/";
  // "--port 0" leaves the choice of port to hubvox, which is then learned from its stdout. Empty
  // option paths fall back to files in the Hubvox folder.
  std::vector<std::string> args{"--port", "0", "--exit-with-parent",
                                "--data", options.dataFile.empty() ? folder + "SimDrive.ini" : options.dataFile,
                                "--ini", options.iniFile.empty() ? folder + "Hubvox.ini" : options.iniFile,
                                options.lineTiming ? "--line-timing" : "--no-line-timing"};
  args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
  int exitStatus = -1;
  port_ = StartHubvox(args, &pid_, &exitStatus);
  if (port_ == 0) {
    ADD_FAILURE() << "hubvox did not start (exit status " << exitStatus << ")";
    // A negative status with a live pid means the child is still running, so it is stopped rather
    // than left behind.
    if (pid_ > 0 && exitStatus < 0) Stop();
    return;
  }
  control_ = HubvoxControl(port_);
  // The port is exported in this variable until Stop resets portEnv_.
  portEnv_.emplace("TAVREL_HUBVOX_PORT", std::to_string(port_));
}

HubvoxProcess::~HubvoxProcess() { Stop(); }

// Stop can be called more than once: with pid_ cleared, a later call only returns -1. The result
// is the child's exit status, or 143 (128 + 15) when SIGTERM itself ended it.
int HubvoxProcess::Stop() {
  portEnv_.reset();
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGCONT);  // a frozen hubvox could not take the SIGTERM
  ::kill(pid_, SIGTERM);
  // If the child does not end within 10 s of SIGTERM, a failure is recorded and SIGKILL follows.
  int status = WaitForExit(pid_, kStopTimeoutMs);
  if (status < 0) {
    ADD_FAILURE() << "hubvox did not end on SIGTERM";
    ::kill(pid_, SIGKILL);
    status = WaitForExit(pid_, kStopTimeoutMs);
  }
  pid_ = -1;
  port_ = 0;
  return status;
}

// Unlike Stop, Kill sends no SIGCONT, records no failure, and leaves port_ and the port variable
// as they are.
void HubvoxProcess::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  WaitForExit(pid_, kStopTimeoutMs);
  pid_ = -1;
}

namespace {
// The state letter of a process ('T' when stopped), from /proc.
char ProcessState(pid_t pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // The last ')' is searched for because the command name inside the parentheses may itself hold
  // one. For example, "1234 (hubvox) T ..." gives 'T'. An unreadable file gives '?'.
  size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() ? stat[paren + 2] : '?';
}
}  // namespace

// Returns after 5 s even if the process has not reached the stopped state. The destructor sends
// SIGCONT to resume it.
FrozenHubvox::FrozenHubvox(const HubvoxProcess& hubvox) : pid_(hubvox.pid()) {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGSTOP);
  // The signal takes effect a moment later; nothing may be answered after
  // the freeze returns.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ProcessState(pid_) != 'T' && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FrozenHubvox::~FrozenHubvox() {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

std::chrono::milliseconds SilentManagerBound(int retries, int timeoutMs, int baud) {
  // The line time is 536 × 11 × 1000 / baud rounded up, so 9600 baud gives 615 ms. With 2 retries
  // and 300 ms, the bound is 3 × (300 + 615) + 1000 = 3745 ms.
  const long long lineMs = (536LL * 11 * 1000 + baud - 1) / baud;
  return std::chrono::milliseconds((retries + 1LL) * (timeoutMs + lineMs) + 1000);
}

const std::vector<FrozenManagerCase>& FrozenManagerCases() {
  // Each case holds a settings line followed by its retry count, time-out in milliseconds and baud
  // rate, which repeat the line's own fields.
  static const std::vector<FrozenManagerCase> cases = {
      {"n, COM1,38400,0,100ms,0,0,0,0,1,0", 0, 100, 38400},  // the shortest time-out the settings take
      {"n, COM1,9600,2,300ms,0,0,0,0,1,0", 2, 300, 9600},
      {"n, COM1,19200,1,1s,0,0,0,0,1,0", 1, 1000, 19200},
  };
  return cases;
}

const std::vector<FrozenManagerCase>& KilledManagerCases() {
  // These cases use more retries and longer time-outs than the frozen cases.
  static const std::vector<FrozenManagerCase> cases = {
      {"n, COM1,9600,5,2s,0,0,0,0,1,0", 5, 2000, 9600},
      {"n, COM1,38400,10,1s,0,0,0,0,1,0", 10, 1000, 38400},
  };
  return cases;
}

// Lets googletest show a parameterised case by its settings line.
void PrintTo(const FrozenManagerCase& c, std::ostream* os) { *os << c.settings; }

void WriteSerialSettings(const std::string& settingsFolder, const std::string& settings) {
  // The settings file is two heading lines and then the settings line, each ended by CRLF.
  WriteFile(settingsFolder + "INV.SET", "h1\r\nh2\r\n" + settings + "\r\n");
}

void HubvoxProcess::SetCode(int station, const std::string& code, int value) const {
  Must("set " + std::to_string(station) + " " + code + " " + std::to_string(value));
}

int HubvoxProcess::GetCode(int station, const std::string& code) const {
  std::string answer = Command("get " + std::to_string(station) + " " + code);
  // Only an answer beginning "ok " has a value. Anything else records a failure and returns -1.
  if (answer.rfind("ok ", 0) != 0) {
    ADD_FAILURE() << "hubvox get " << code << ": " << answer;
    return -1;
  }
  return std::atoi(answer.c_str() + 3);
}

void HubvoxProcess::Fault(const std::string& target, const std::string& kind) const {
  Must("fault " + target + " " + kind);
}

void HubvoxProcess::ClearFaults() const { Must("clear"); }

int HubvoxProcess::DataMessages(const std::string& target) const {
  // The count is the number after "data=" in the stats answer, or -1 when the answer has no such
  // field.
  std::string stats = Must("stats " + target);
  size_t at = stats.find("data=");
  return at == std::string::npos ? -1 : std::atoi(stats.c_str() + at + 5);
}

std::vector<std::vector<uint8_t>> HubvoxProcess::History(const std::string& target) const {
  // One hexadecimal frame per message, each after a single blank (a message
  // without a frame leaves an empty field).
  std::vector<std::vector<uint8_t>> frames;
  const std::string text = Must("history " + target);
  // Fields are split on single blanks, so two blanks in a row give an empty frame. For example,
  // "0102  03" gives 01 02, an empty frame, and 03.
  size_t pos = 0;
  while (pos < text.size()) {
    size_t blank = text.find(' ', pos);
    std::vector<uint8_t> frame;
    platform::FromHex(text.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos), &frame);
    frames.push_back(std::move(frame));
    if (blank == std::string::npos) break;
    pos = blank + 1;
  }
  return frames;
}

std::vector<uint8_t> HubvoxProcess::LastMessage(const std::string& kind) const {
  std::vector<uint8_t> message;
  // The hex text comes from Must, so a failed command records a failure and decodes an empty
  // answer.
  platform::FromHex(Must("lastmsg " + kind), &message);
  return message;
}

}  // namespace testsupport
