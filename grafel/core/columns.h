// Dense lines reduced to what one device column can show: its first,
// lowest, highest and last point. A screen of long traces holds tens of
// millions of points, so this runs as a tight pass over the point array.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "records.h"

namespace grafel {

// Appends to `device` the points of `design` moved by (dx, dy), where more
// than two successive points share a column reduced to the column's first
// point, its lowest and highest in the order they come (each left out when
// it is the first or the last point) and its last point. `lowest` is raised
// to the largest y appended. False, with nothing appended, when a moved y
// would leave the 32-bit range.
bool ReduceColumns(std::span<const DPoint> design, int32_t dx, int32_t dy, std::vector<DPoint>& device,
                   int32_t& lowest);

// The same reduction, unmoved, of a line whose points come a part at a
// time: reduces the points from `from` on, up to where the last column of
// `design` starts (more points may join that column), or all of them when
// `whole`. Returns where the next call goes on. The parts together give
// what one call over the whole line gives.
size_t ReduceColumnsSoFar(std::span<const DPoint> design, size_t from, bool whole, std::vector<DPoint>& out,
                          int32_t& lowest);

}  // namespace grafel
