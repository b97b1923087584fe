// What the trace tests through hubvox share: a message manager of the
// test's own, a registry with a settings folder, the links of the trace
// library, and the trace state hubvox reports for a station.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hubvoxfixture.h"
#include "testsupport.h"
#include "tracvel.h"

namespace tracvel_test {

constexpr int kSimulator = 256;

// "key=value" words of a hubvox answer.
inline std::map<std::string, std::string> Fields(const std::string& text) {
  std::map<std::string, std::string> fields;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    const size_t eq = word.find('=');
    if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return fields;
}

// Waits up to ms for done() to hold.
inline bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class TraceLinkTest : public ::testing::Test {
 protected:
  testsupport::TestRegistry registry;
  testsupport::HubvoxProcess hubvox;
  std::vector<int> links;

  void SetUp() override {
    ASSERT_TRUE(hubvox.started());
    TrgInit();
  }

  void TearDown() override {
    setTraceStopFlg(1);
    setTraceStopFlg(0);
    for (int handle : links) TrgNetClose(handle);
  }

  int Open(int station) {
    int handle = -1;
    EXPECT_EQ(TrgNetOpen(static_cast<short>(station), &handle), 0) << station;
    links.push_back(handle);
    return handle;
  }

  // The trace state of a station's simulated drive.
  std::map<std::string, std::string> DriveTrace(int station, const std::string& settings = "") {
    return Fields(hubvox.Must("trace " + std::to_string(station) + (settings.empty() ? "" : " " + settings)));
  }
  int Received(int station, const char* what) { return std::stoi(DriveTrace(station)[what]); }
};

// A trace parameter block: sampling period index, analog trigger on
// channel 1 rising at level, pre-trigger count.
inline stTraceParam Block(int sampling, int trgsrc, int level, int preTrigger, bool ch4Analog = true) {
  stTraceParam b{};
  b.b[0] = static_cast<uint8_t>(trgsrc | 0x10);  // atrgch 0 (channel 1), rising
  b.b[1] = static_cast<uint8_t>(0x40 | (ch4Analog ? 0x20 : 0) | (sampling & 0x0F));
  b.b[26] = static_cast<uint8_t>(preTrigger & 0xFF);
  b.b[27] = static_cast<uint8_t>((preTrigger >> 8) & 0x03);
  b.b[28] = static_cast<uint8_t>(level & 0xFF);
  b.b[29] = static_cast<uint8_t>((level >> 8) & 0xFF);
  return b;
}

inline void AnalogTrigger(float level, short preTrigger) {
  const short enables[8] = {};
  const short codes[8] = {10, 10, 10, 10, 10, 10, 10, 10};
  WriteSourceInf(1, 0, 0, 0, level, 1, preTrigger, 0, enables, codes);
}

// Channel 2 of the simulated drive at 1 ms sampling.
inline int16_t Sine(int sample) {
  return static_cast<int16_t>(std::lround(1000.0 * std::sin(2.0 * 3.14159265358979323846 * (sample % 1000) / 1000.0)));
}

inline void NoTrigger() {
  const short enables[8] = {};
  const short codes[8] = {10, 10, 10, 10, 10, 10, 10, 10};
  WriteSourceInf(0, 0, 0, 0, 0.0f, 1, 0, 0, enables, codes);
}

}  // namespace tracvel_test
