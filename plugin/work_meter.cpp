// The work counter of a metering build; see work_meter.h.
#include "work_meter.h"

extern "C" {
bv::WorkCount bvwork;
}
