// The simulated drive's trace commands (100/x), answered from its
// TraceSimulation.
#pragma once

#include "simdrive.h"

namespace hubvox {

Bytes WriteTraceParameters(SimDrive& d, const Bytes& rq, const DriveQuirks& q);
Bytes ReadRealTimeTrace(SimDrive& d, const Bytes& rq, const DriveQuirks& q);
Bytes ReadHistoricalTrace(SimDrive& d, const Bytes& rq, const DriveQuirks& q);
Bytes TraceControl(SimDrive& d, const Bytes& rq, const DriveQuirks& q);

}  // namespace hubvox
