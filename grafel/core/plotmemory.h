// Memory of the plot records kept from one conversion to the next. A
// screen of long traces converts millions of points each time the data or
// the window changes; arrays that large come fresh from the system on every
// allocation, and touching their pages anew made a redraw swing between
// tens and hundreds of milliseconds.
#pragma once

#include <cstddef>
#include <vector>

#include "records.h"

namespace grafel {

class PointPool {
 public:
  // Keeps a large array for a later Take; small ones are simply freed.
  void Give(std::vector<DPoint>&& points);
  // An empty array with room for at least `wanted` points: the smallest
  // kept one that has the room, else a new one.
  std::vector<DPoint> Take(size_t wanted);
  // Frees the arrays that the conversion since the last Trim did not take.
  void Trim() { spare_.clear(); }

  size_t kept() const { return spare_.size(); }

  // Arrays below this many points come from the heap's own free lists.
  static constexpr size_t kKeepFrom = 16384;

 private:
  std::vector<std::vector<DPoint>> spare_;
};

}  // namespace grafel
