// The message manager's TCP service on 127.0.0.1: every client connection
// runs on a thread of its own and speaks the manager messages (open, close,
// data) plus hubvox's own control messages.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "channels.h"
#include "drivetable.h"
#include "faults.h"
#include "history.h"
#include "options.h"
#include "serialport.h"
#include "simdrive.h"
#include "wire.h"

namespace hubvox {

// How many received messages the history keeps.
inline constexpr size_t kMaxHistoryEvents = 20000;

// Pause between the end of a request and the start of the reply on the line.
inline constexpr int kTurnaroundMs = 2;

// What an exchange of that many bytes (request and reply frames) takes on a
// line of that baud rate: 11 bits a byte and the turnaround, in microseconds.
int64_t LineTimeUs(size_t bytes, int baud);

// A number argument of a control command (decimal, or 0x... hexadecimal)
// within lo to hi.
bool ControlNumber(const std::string& text, long long lo, long long hi, long long& out);

class Server {
 public:
  Server(Options options, DriveTable table);
  ~Server();

  // Binds 127.0.0.1 and listens. False with a message, for example when
  // another program holds the port.
  bool Listen(std::string& error);
  int port() const { return port_; }

  // Serves until stopFd becomes readable (the signal handler writes to it).
  void Run(int stopFd);

  // One control command, answered with "ok ..." or "error ..." (control.cpp).
  std::string Control(const std::string& command);

  using Clock = std::chrono::steady_clock;
  // A message as received or sent, shared by the connection that handles
  // it and the last messages of each kind kept for the control commands.
  using SharedBytes = std::shared_ptr<const Bytes>;

  // The reply to a message of a connection that arrived whole at `arrived`
  // (null for none), as Serve hands in each message it has read.
  SharedBytes Handle(uint64_t connection, const SharedBytes& message, Clock::time_point arrived);

 private:
  struct Client {
    std::thread thread;
    int fd = -1;
    std::atomic<bool> done{false};
  };

  void Serve(Client* client, uint64_t connection);
  Bytes OnOpen(uint64_t connection, const SharedBytes& message);
  Bytes OnClose(uint64_t connection, const SharedBytes& message);
  SharedBytes OnData(const SharedBytes& message, Clock::time_point arrived);
  void DropChannelsOf(uint64_t connection);
  bool HoldsChannel(uint64_t connection);
  void Record(uint8_t type, const ChannelInfo& channel, const SharedBytes& message);
  // Joins the threads of finished clients (all: of every client); the number
  // of clients still served.
  size_t ReapClients(bool all);
  // Whether a new client may join the open ones; says so in the log when
  // the cap starts and stops refusing.
  bool AdmitClient(size_t served);
  // Waits ms milliseconds, or until the deadline, or less when hubvox is
  // being stopped.
  void Pause(int ms);
  void PauseUntil(Clock::time_point deadline);
  // Sends nothing before the deadline and keeps to it closely.
  void ReplyAt(Clock::time_point deadline);
  // A held answer waits for the first clear or reset after the one counted
  // in seen (read with mutex_ held, when the hold was applied), or until
  // hubvox is being stopped. Both with mutex_ held: LetHeldAnswersGo.
  uint64_t ReleasesSoFar();
  void HoldUntilReleased(uint64_t seen);
  void LetHeldAnswersGo();

  // With mutex_ held.
  SimDrive& DriveFor(int station);
  std::shared_ptr<SerialPort> SerialFor(const std::string& device, std::string& error);
  std::string SetCode(const std::vector<std::string>& args);
  std::string GetCode(const std::vector<std::string>& args);
  std::string RefuseCode(const std::vector<std::string>& args);
  std::string InitBusy(const std::vector<std::string>& args);
  std::string TuneFail(const std::vector<std::string>& args);
  std::string Stats(const std::vector<std::string>& args);
  std::string History(const std::vector<std::string>& args);
  std::string Fault(const std::vector<std::string>& args);
  std::string Channels();
  std::string Trace(const std::vector<std::string>& args);  // tracecontrol.cpp
  // The whole drive and the line's account (wholedrive.cpp).
  std::string DriveCodes(const std::vector<std::string>& args);
  std::string Alarm(const std::vector<std::string>& args);
  std::string Model(const std::vector<std::string>& args);  // drivemodel.cpp
  std::string Wire();
  void CountExchange(const ChannelInfo& channel, size_t requestBytes, size_t replyBytes);

  Options options_;
  DriveTable table_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> lineTiming_;
  std::atomic<bool> stopping_{false};
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  uint64_t releases_ = 0;  // clears and resets so far, guarded by stopMutex_

  std::mutex mutex_;  // guards everything below
  std::map<int32_t, ChannelInfo> channels_;
  int32_t nextHandle_ = 1;
  std::map<int, std::unique_ptr<SimDrive>> drives_;
  std::map<std::string, std::weak_ptr<SerialPort>> serialPorts_;
  FaultRules faults_;
  MessageHistory history_{kMaxHistoryEvents};
  std::map<uint8_t, SharedBytes> lastReceived_;
  SharedBytes lastDataReply_;
  struct WireAccount {
    uint64_t exchanges = 0, bytes = 0;
    double lineSeconds = 0;  // what the bytes and turnarounds take on the channels' lines
  } wire_;

  std::mutex clientsMutex_;
  std::list<std::unique_ptr<Client>> clients_;
  uint64_t refused_ = 0;  // connections refused since the cap was reached (Run's thread only)
};

}  // namespace hubvox
