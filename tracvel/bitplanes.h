// Byte lanes that hold the digital bits of a trace area one sample per
// byte. They belong to the library and are reused by later separations of
// the same area.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "tracvel.h"

namespace tracvel {

constexpr int kPlaneCount = 16;

class BitPlanes {
 public:
  // Fills the planes from channel of area and points the lanes of low
  // (bits 0-7) and high (bits 8-15) at them; false on bad arguments or
  // missing planes.
  bool Separate(const stTraceArea& area, int channel, stDigitalArea& low, stDigitalArea& high);
  void FreeAll();

 private:
  using Plane = std::unique_ptr<uint8_t[]>;
  using PlaneSet = std::array<Plane, kPlaneCount>;

  bool Allocate(int modeIndex, int id, int32_t capacity);
  bool CurrentComplete() const;

  std::mutex mutex_;
  // [mode][identifier 0-100]
  std::array<std::array<PlaneSet, 101>, 2> planes_;
  std::array<uint8_t*, kPlaneCount> current_{};
  int32_t currentCapacity_ = 0;
};

}  // namespace tracvel
