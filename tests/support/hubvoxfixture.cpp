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

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace testsupport {
namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 10000;
constexpr uint8_t kControlType = 0x70;

bool SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool ReadFull(int fd, uint8_t* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::recv(fd, buf + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

int ExitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::string HubvoxControl::Command(const std::string& command) const {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return "error transport: no socket";
  timeval tv{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port_));
  std::string answer = "error transport: no answer";
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    answer = "error transport: cannot connect";
  } else {
    std::string msg(8, '\0');
    msg[0] = static_cast<char>(0xFF);
    msg[2] = static_cast<char>(kControlType);
    msg[6] = static_cast<char>(command.size() & 0xFF);
    msg[7] = static_cast<char>((command.size() >> 8) & 0xFF);
    msg += command;
    uint8_t header[8];
    if (SendAll(fd, msg) && ReadFull(fd, header, 8) && header[2] == kControlType) {
      std::string text(static_cast<size_t>(header[6] | (header[7] << 8)), '\0');
      if (text.empty() || ReadFull(fd, reinterpret_cast<uint8_t*>(text.data()), text.size())) answer = text;
    }
  }
  ::close(fd);
  return answer;
}

std::string HubvoxControl::Must(const std::string& command) const {
  std::string answer = Command(command);
  if (answer == "ok") return {};
  if (answer.rfind("ok", 0) == 0 && (answer[2] == ' ' || answer[2] == '\n')) return answer.substr(3);
  ADD_FAILURE() << "hubvox control \"" << command << "\" answered \"" << answer << "\"";
  return {};
}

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
  if (port == 0 && exitStatus) *exitStatus = WaitForExit(*pid, 2000);
  return port;
}

HubvoxProcess::HubvoxProcess(const HubvoxOptions& options) {
  const std::string folder = InstalledProgramFolder() + "Hubvox/";
  std::vector<std::string> args{"--port", "0", "--exit-with-parent",
                                "--data", options.dataFile.empty() ? folder + "SimDrive.ini" : options.dataFile,
                                "--ini", options.iniFile.empty() ? folder + "Hubvox.ini" : options.iniFile,
                                options.lineTiming ? "--line-timing" : "--no-line-timing"};
  args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
  int exitStatus = -1;
  port_ = StartHubvox(args, &pid_, &exitStatus);
  if (port_ == 0) {
    ADD_FAILURE() << "hubvox did not start (exit status " << exitStatus << ")";
    if (pid_ > 0 && exitStatus < 0) Stop();
    return;
  }
  control_ = HubvoxControl(port_);
  portEnv_.emplace("TAVREL_HUBVOX_PORT", std::to_string(port_));
}

HubvoxProcess::~HubvoxProcess() { Stop(); }

int HubvoxProcess::Stop() {
  portEnv_.reset();
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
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

void HubvoxProcess::SetCode(int station, const std::string& code, int value) const {
  Must("set " + std::to_string(station) + " " + code + " " + std::to_string(value));
}

int HubvoxProcess::GetCode(int station, const std::string& code) const {
  std::string answer = Command("get " + std::to_string(station) + " " + code);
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
  std::string stats = Must("stats " + target);
  size_t at = stats.find("data=");
  return at == std::string::npos ? -1 : std::atoi(stats.c_str() + at + 5);
}

}  // namespace testsupport
