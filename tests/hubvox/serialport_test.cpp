// Forwarding to a real serial device: a pseudo-terminal stands in for the
// line, and the test plays the drive on its other end.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "hubvoxfixture.h"
#include "testsupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

class PseudoLine {
 public:
  PseudoLine() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) device_ = ptsname(master_);
  }
  ~PseudoLine() {
    if (master_ >= 0) ::close(master_);
  }
  const std::string& device() const { return device_; }

  // What the line carried within the time limit.
  Bytes Read(size_t wanted, int timeoutMs) {
    Bytes got;
    while (got.size() < wanted) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) break;
      uint8_t buf[512];
      ssize_t n = ::read(master_, buf, std::min(sizeof buf, wanted - got.size()));
      if (n <= 0) break;
      got.insert(got.end(), buf, buf + n);
    }
    return got;
  }
  void Write(const Bytes& b) { ASSERT_EQ(::write(master_, b.data(), b.size()), static_cast<ssize_t>(b.size())); }

 private:
  int master_ = -1;
  std::string device_;
};

TEST(HubvoxSerial, ForwardsFramesToTheMappedDevice) {
  PseudoLine line;
  ASSERT_FALSE(line.device().empty());
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.file("ports.ini"), "[Ports]\ncom7=" + line.device() + "\n");
  testsupport::HubvoxOptions options;
  options.iniFile = dir.file("ports.ini");
  testsupport::HubvoxProcess hubvox(options);
  ASSERT_TRUE(hubvox.started());

  testsupport::ManagerConnection link(hubvox.port());
  // Time-out 2 ms: far too short for 9600 baud, so hubvox waits what the line needs.
  const std::string text = "V24COM COM 7 5 9600 8 1 2 DTR 2";
  Bytes opened = link.Exchange(0x10, testsupport::OpenPayload(2, text));
  ASSERT_EQ(opened.size(), 12u);
  ASSERT_NE(opened[8], 0xFF);

  const Bytes request = {0x5A, 0x03, 0x00, 0x11, 0x22, 0xCB};
  const Bytes answer = {0x5A, 0x04, 0x00, 0x00, 0x33, 0x44, 0x85};
  std::thread drive([&] {
    Bytes got = line.Read(request.size(), 2000);
    EXPECT_EQ(got, request);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Noise before the start byte is dropped; the frame ends by its length field.
    Bytes noisy = {0x00, 0x13};
    noisy.insert(noisy.end(), answer.begin(), answer.end());
    line.Write(noisy);
  });
  Bytes data = {opened[8], opened[9], opened[10], opened[11]};
  data.insert(data.end(), request.begin(), request.end());
  Bytes reply = link.Exchange(0x50, data);
  drive.join();
  ASSERT_EQ(reply.size(), 12u + answer.size());
  EXPECT_EQ(Bytes(reply.begin() + 12, reply.end()), answer);

  // A drive that stays silent gives a data reply without a frame.
  reply = link.Exchange(0x50, data);
  EXPECT_EQ(reply.size(), 12u);
}

}  // namespace
