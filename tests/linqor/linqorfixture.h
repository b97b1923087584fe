// Shared set-up of the protocol tests: a private program folder, a registry
// of the test's own (for the language module of the log) and a hubvox.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hubvoxfixture.h"
#include "linqor.h"
#include "portmux.h"
#include "testsupport.h"

namespace linqortest {

using Bytes = std::vector<uint8_t>;

// The request header of a channel with a transport kind, for a command.
inline Bytes Header(uint8_t command, uint8_t sub, uint16_t length) {
  return {0xFF, 0x7A, 0x00, 0x00, 0x11, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, command, sub, 0x00, 0x01,
          static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

class LinqorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox.started());
    stOncOpenParam param{};
    std::snprintf(param.port, sizeof param.port, "COM1");
    std::snprintf(param.baud, sizeof param.baud, "38400");
    std::snprintf(param.retries, sizeof param.retries, "0");
    std::snprintf(param.timeout, sizeof param.timeout, "20");
    param.flow = 0;
    param.station = kStation;
    ASSERT_EQ(Onc_Net_Open_General(&param), 0);
    handle = param.handle;
  }

  void TearDown() override {
    for (int h = 0; h < kPortmuxSlotCount; ++h) {
      int kind = 0;
      for (int guard = 0; guard < 64 && GetCommMethod(h, &kind) == 0; ++guard) CommClose(h);
    }
  }

  // The drive requests hubvox received, without their RS-232C frame (sum mode).
  std::vector<Bytes> Requests() {
    std::vector<Bytes> out;
    for (const Bytes& frame : hubvox.History())
      out.push_back(frame.size() > 4 ? Bytes(frame.begin() + 3, frame.end() - 1) : Bytes{});
    return out;
  }
  Bytes LastRequest() {
    std::vector<Bytes> all = Requests();
    return all.empty() ? Bytes{} : all.back();
  }

  static constexpr int kStation = 5;
  testsupport::ProgramFolderCopy folder;
  testsupport::TestRegistry registry;
  testsupport::HubvoxProcess hubvox;
  int handle = -1;
};

}  // namespace linqortest
