/*
 * Recycles large point arrays between conversions: Give parks a cleared array, and Take hands back
 * the smallest parked one with enough capacity, or a fresh one.
 */
#include "plotmemory.h"

namespace grafel {

void PointPool::Give(std::vector<DPoint>&& points) {
  if (points.capacity() < kKeepFrom) return;
  points.clear();
  spare_.push_back(std::move(points));
}

std::vector<DPoint> PointPool::Take(size_t wanted) {
  // best == spare_.size() means "none found yet".
  size_t best = spare_.size();
  for (size_t i = 0; i < spare_.size(); ++i) {
    const size_t room = spare_[i].capacity();
    if (room >= wanted && (best == spare_.size() || room < spare_[best].capacity())) best = i;
  }
  std::vector<DPoint> points;
  if (best < spare_.size()) {
    points = std::move(spare_[best]);
    spare_.erase(spare_.begin() + static_cast<std::ptrdiff_t>(best));
  }
  points.reserve(wanted);
  return points;
}

}  // namespace grafel
