#include "columns.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace grafel {

namespace {

// The points of one column: where its run ends and its lowest and highest y.
struct Column {
  size_t end = 0;
  int32_t lo = INT32_MAX;
  int32_t hi = INT32_MIN;
};

// Finishes a column one point at a time from `k` on.
inline Column FinishColumn(const DPoint* p, size_t k, size_t n, int32_t x, int32_t lo, int32_t hi) {
  for (; k < n && p[k].x == x; ++k) {
    lo = std::min(lo, p[k].y);
    hi = std::max(hi, p[k].y);
  }
  return {k, lo, hi};
}

#if defined(__GNUC__)
// Two points to a vector: x, y, x, y. Plain vector arithmetic that the
// compiler maps onto whatever SIMD the target has; on x86-64 a second copy
// for processors with AVX2, whose minimum and maximum take one instruction.
#if defined(__x86_64__) && defined(__ELF__) && !defined(__clang__)
#define GRAFEL_SIMD_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define GRAFEL_SIMD_CLONES
#endif

typedef int32_t Lanes __attribute__((vector_size(16)));

inline Lanes LoadTwo(const DPoint* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The run of points from `i` on that share p[i]'s x, walked four points at
// a time in one pass front to back, as the memory streams in.
GRAFEL_SIMD_CLONES Column ScanColumn(const DPoint* p, size_t i, size_t n) {
  const int32_t x = p[i].x;
  Lanes lo = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, hi = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  const Lanes column = {x, 0, x, 0}, xLanes = {-1, 0, -1, 0};
  size_t k = i;
  for (; k + 4 <= n; k += 4) {
    const Lanes a = LoadTwo(p + k), b = LoadTwo(p + k + 2);
    const Lanes other = ((a ^ column) | (b ^ column)) & xLanes;
    if ((other[0] | other[2]) != 0) break;
    const Lanes abLo = a < b ? a : b, abHi = a > b ? a : b;
    lo = abLo < lo ? abLo : lo;
    hi = abHi > hi ? abHi : hi;
  }
  return FinishColumn(p, k, n, x, std::min(lo[1], lo[3]), std::max(hi[1], hi[3]));
}

// First index in [from, to) whose y is a or b; `to` when none.
GRAFEL_SIMD_CLONES size_t FirstOf(const DPoint* p, size_t from, size_t to, int32_t a, int32_t b) {
  const Lanes va = {a, a, a, a}, vb = {b, b, b, b}, yLanes = {0, -1, 0, -1};
  size_t k = from;
  for (; k + 2 <= to; k += 2) {
    const Lanes v = LoadTwo(p + k);
    const Lanes hit = ((v == va) | (v == vb)) & yLanes;
    if ((hit[1] | hit[3]) != 0) break;
  }
  for (; k < to; ++k)
    if (p[k].y == a || p[k].y == b) return k;
  return to;
}
#else
Column ScanColumn(const DPoint* p, size_t i, size_t n) { return FinishColumn(p, i, n, p[i].x, INT32_MAX, INT32_MIN); }

size_t FirstOf(const DPoint* p, size_t from, size_t to, int32_t a, int32_t b) {
  for (size_t k = from; k < to; ++k)
    if (p[k].y == a || p[k].y == b) return k;
  return to;
}
#endif

}  // namespace

bool ReduceColumns(std::span<const DPoint> design, int32_t dx, int32_t dy, std::vector<DPoint>& device,
                   int32_t& lowest) {
  const DPoint* p = design.data();
  const size_t n = design.size();
  const size_t start = device.size();
  int32_t low = lowest;
  const auto moved = [&](int32_t x, int32_t y) {
    return DPoint{static_cast<int32_t>(int64_t{x} + dx), static_cast<int32_t>(int64_t{y} + dy)};
  };
  size_t i = 0;
  while (i < n) {
    const int32_t x = p[i].x;
    const Column e = ScanColumn(p, i, n);
    const size_t j = e.end;
    // Order and ties decide which points stand for the column, so compare
    // in the device's own range only.
    if (int64_t{e.lo} + dy < INT32_MIN || int64_t{e.hi} + dy > INT32_MAX) {
      device.resize(start);
      return false;
    }
    low = std::max(low, static_cast<int32_t>(int64_t{e.hi} + dy));
    const size_t run = j - i;
    device.push_back(moved(x, p[i].y));
    if (run == 2) device.push_back(moved(x, p[j - 1].y));
    if (run > 2) {
      const size_t last = j - 1;
      if (e.lo == e.hi) {
        device.push_back(moved(x, e.lo));
      } else {
        // The extreme that comes first, then the other unless only the
        // last point reaches it.
        const size_t k = FirstOf(p, i, j, e.lo, e.hi);
        const int32_t first = p[k].y, second = first == e.lo ? e.hi : e.lo;
        if (k != i) device.push_back(moved(x, first));
        if (p[last].y != second || FirstOf(p, k + 1, last, second, second) != last)
          device.push_back(moved(x, second));
      }
      device.push_back(moved(x, p[last].y));
    }
    i = j;
  }
  lowest = low;
  return true;
}

size_t ReduceColumnsSoFar(std::span<const DPoint> design, size_t from, bool whole, std::vector<DPoint>& out,
                          int32_t& lowest) {
  size_t upTo = design.size();
  if (upTo <= from) return from;
  if (!whole) {
    const int32_t x = design[upTo - 1].x;
    while (--upTo > from && design[upTo - 1].x == x) {
    }
  }
  if (upTo > from) ReduceColumns(design.subspan(from, upTo - from), 0, 0, out, lowest);
  return upTo;
}

}  // namespace grafel
