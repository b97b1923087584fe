// Shared set-up of the transport tests: a private program folder (marker
// files, "CommInf.ini", the frame log) and a hubvox of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hubvoxfixture.h"
#include "portmux.h"
#include "testsupport.h"

namespace portmuxtest {

using Bytes = std::vector<uint8_t>;

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

using testsupport::Frame232;
using testsupport::Frame485;
using testsupport::SumCheckByte;

// A single-code read of F03 (code 3, group 0): request header, 99/0, p16-p19 = 3 1 3 0, reply length 4.
inline Bytes ReadF03Request() {
  return {0xFF, 0x7A, 0x00, 0x00, 0x11, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 99, 0, 0x00, 0x01, 0x06, 0x00,
          0x03, 0x01, 0x03, 0x00, 0x04, 0x00};
}

class PortmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox.started());
    hubvox.Must("reset");
  }

  // Every test leaves the process-wide channel table empty.
  void TearDown() override {
    for (int h = 0; h < kPortmuxSlotCount; ++h) {
      int kind = 0;
      for (int guard = 0; guard < 64 && GetCommMethod(h, &kind) == 0; ++guard) CommClose(h);
    }
  }

  int Open(const std::string& text) {
    int handle = -2;
    EXPECT_EQ(CommOpen(text.c_str(), &handle), 0) << text;
    return handle;
  }

  // CommSend with a reply buffer; the reply is cut to its length.
  int Send(int handle, int station, const Bytes& request, Bytes& reply, int checkMode = 0) {
    uint8_t buf[kPortmuxReplyBufferSize];
    int length = -1;
    int rc = CommSend(handle, station, request.data(), static_cast<int>(request.size()), buf, &length, &checkMode);
    reply.assign(buf, buf + (length > 0 ? length : 0));
    return rc;
  }

  // The whole last message of a kind that hubvox received ("open", "close", "data") or sent ("reply").
  Bytes LastMessage(const std::string& kind) { return hubvox.LastMessage(kind); }

  // The frames of the data messages hubvox received, oldest first.
  std::vector<Bytes> History(const std::string& target = "all") { return hubvox.History(target); }

  testsupport::ProgramFolderCopy folder;
  testsupport::HubvoxProcess hubvox;
};

}  // namespace portmuxtest
