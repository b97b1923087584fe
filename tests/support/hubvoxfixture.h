// A message manager of the test's own: HubvoxProcess starts build/bin/hubvox
// on a free port of 127.0.0.1, waits until it accepts connections, points
// TAVREL_HUBVOX_PORT at it (so the drive link of the test process talks to
// it) and stops it (SIGTERM, then wait) when the object goes.
//
//   testsupport::HubvoxProcess hubvox;            // line timing off
//   ASSERT_TRUE(hubvox.started());
//   hubvox.SetCode(256, "F03", 1800);             // change the simulated drive
//   hubvox.Fault("station=5", "noreply");         // make it misbehave
//   EXPECT_EQ(hubvox.GetCode(256, "F07"), 250);
//   hubvox.Must("fault all pending=2 times=1");   // any control command
//
// hubvox runs with --exit-with-parent, so it ends with the thread that
// created the object: create it on a thread that outlives it (the test's).
//
// The control commands (set, get, fault, clear, stats, history, lastmsg,
// channels, timing, reset) are listed in hubvox/README.md. A failing
// command makes Must() and the helpers record a test failure.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "testsupport.h"

namespace testsupport {

struct HubvoxOptions {
  bool lineTiming = false;  // false: replies come at once (--no-line-timing)
  std::string dataFile;     // empty: the installed Hubvox/SimDrive.ini
  std::string iniFile;      // empty: the installed Hubvox/Hubvox.ini (no port mapped)
  std::vector<std::string> extraArgs;
};

// Device frames as the drive link sends them, written out here apart from
// both the library and hubvox so that tests compare against bytes of their
// own. Check modes: 0 sum, 1 CRC, 2 none.
// Two's complement of the 8-bit sum of every byte but the first.
uint8_t SumCheckByte(const std::vector<uint8_t>& frame);
// Low byte of CRC-16/MODBUS over every byte.
uint8_t CrcCheckByte(const std::vector<uint8_t>& frame);
// 0x5A, the length, the payload and the check byte (RS-232C and USB).
std::vector<uint8_t> Frame232(const std::vector<uint8_t>& payload, int checkMode);
// 0x96 0xFA, the station, the length, fixed bytes, the payload and the check byte.
std::vector<uint8_t> Frame485(uint8_t station, const std::vector<uint8_t>& payload, int checkMode);
// The payload of an open message: the time-out in ms as a little-endian
// double word, then the open text and its NUL.
std::vector<uint8_t> OpenPayload(uint32_t timeoutMs, const std::string& text);

// A raw connection to a hubvox's manager port, for tests that speak the
// manager messages as they are on the wire. Replies are awaited for at most
// 10 s.
class ManagerConnection {
 public:
  explicit ManagerConnection(int port);
  ~ManagerConnection();
  ManagerConnection(const ManagerConnection&) = delete;
  ManagerConnection& operator=(const ManagerConnection&) = delete;

  bool connected() const { return connected_; }
  // Sends one request message (mark 0xFF, the type, the payload's length)
  // and reads the reply: its 8-byte header and the payload the header
  // announces. Empty when it could not be sent or no whole reply came.
  std::vector<uint8_t> Exchange(uint8_t type, const std::vector<uint8_t>& payload);
  // The next whole message (header and announced payload); empty when none
  // came.
  std::vector<uint8_t> Receive();
  // Waits, sending nothing, until the other side has closed the connection;
  // false when it is still open after timeoutMs or sent something first.
  bool WaitForClose(int timeoutMs);

 private:
  int fd_ = -1;
  bool connected_ = false;
};

// Sends control commands to a running hubvox, one connection per command;
// an answer that comes in pages is read whole.
class HubvoxControl {
 public:
  explicit HubvoxControl(int port) : port_(port) {}
  // The whole answer ("ok ..." or "error ..."); "error transport: ..." when
  // hubvox cannot be reached.
  std::string Command(const std::string& command) const;
  // The answer after "ok" and its blank or line end; records a test failure and
  // returns "" when the answer is not "ok".
  std::string Must(const std::string& command) const;

 private:
  int port_;
};

class HubvoxProcess {
 public:
  explicit HubvoxProcess(const HubvoxOptions& options = {});
  ~HubvoxProcess();
  HubvoxProcess(const HubvoxProcess&) = delete;
  HubvoxProcess& operator=(const HubvoxProcess&) = delete;

  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const HubvoxControl& control() const { return control_; }

  std::string Command(const std::string& command) const { return control_.Command(command); }
  std::string Must(const std::string& command) const { return control_.Must(command); }

  void SetCode(int station, const std::string& code, int value) const;
  int GetCode(int station, const std::string& code) const;  // -1 on failure
  // fault <target> <kind>: target "all", "station=N", "port=COM1", "channel=H".
  void Fault(const std::string& target, const std::string& kind) const;
  void ClearFaults() const;
  // Data messages hubvox received for a target ("all", "station=5", ...).
  int DataMessages(const std::string& target = "all") const;
  // The frames of those data messages, oldest first.
  std::vector<std::vector<uint8_t>> History(const std::string& target = "all") const;
  // The whole last message of a kind that hubvox received ("open", "close",
  // "data") or sent ("reply").
  std::vector<uint8_t> LastMessage(const std::string& kind) const;

  // Stops hubvox now; its exit status (-1 when it could not be reaped).
  int Stop();
  // Ends hubvox with SIGKILL, as a crash or a killed manager ends: it closes
  // nothing in order. The port stays named, so calls still try to reach it.
  void Kill();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  HubvoxControl control_{0};
  std::optional<ScopedEnv> portEnv_;
};

// Stops a hubvox with SIGSTOP for the object's life: alive and holding its
// connections, but silent, as a hung manager is; it goes on when the object
// goes.
class FrozenHubvox {
 public:
  explicit FrozenHubvox(const HubvoxProcess& hubvox);
  ~FrozenHubvox();
  FrozenHubvox(const FrozenHubvox&) = delete;
  FrozenHubvox& operator=(const FrozenHubvox&) = delete;

 private:
  pid_t pid_;
};

// The longest a call of the drive link may wait for a manager that stopped
// answering, as README.md states it: (retries + 1) x (time-out + the line
// time of the largest request and reply, 536 bytes at 11 bits a byte) plus
// a second.
std::chrono::milliseconds SilentManagerBound(int retries, int timeoutMs, int baud);

// Serial settings for the tests with a frozen manager: line 3 of "INV.SET"
// and the retries, time-out and baud rate it names.
struct FrozenManagerCase {
  const char* settings;
  int retries, timeoutMs, baud;
  std::chrono::milliseconds Bound() const { return SilentManagerBound(retries, timeoutMs, baud); }
};
const std::vector<FrozenManagerCase>& FrozenManagerCases();
void PrintTo(const FrozenManagerCase& c, std::ostream* os);

// The longest a call of the drive link may take once the manager has ended
// (killed), as README.md states it, whatever the retries and time-out.
inline constexpr std::chrono::milliseconds kEndedManagerBound{1000};
// Serial settings for the tests with a killed manager: retries and
// time-outs that would cost seconds if each retry were waited out.
const std::vector<FrozenManagerCase>& KilledManagerCases();
// Writes "INV.SET" into a settings folder with settings as its line 3.
void WriteSerialSettings(const std::string& settingsFolder, const std::string& settings);

// Starts build/bin/hubvox with the given arguments and reads the line in
// which it names its port. The port, or 0 when it did not start in time
// (its exit status then in *exitStatus when it ended). *pid is the process.
int StartHubvox(const std::vector<std::string>& args, pid_t* pid, int* exitStatus = nullptr);

// Waits up to timeoutMs for a process of ours to end; its exit status, or
// -1 when it is still running.
int WaitForExit(pid_t pid, int timeoutMs);

}  // namespace testsupport
