// How many bytes the animation file holds, found without any seek result.
#pragma once

#include "host_records.h"

namespace bv {

// The length of a file whose header has been read (so it holds bytes 0 to
// 19 and the FLIC magic at byte 4), at most flic::kLastPosition; that limit
// when FGetC never answers -1 at the end. Leaves the file position anywhere.
// Costs 31 probes of at most four seeks and two FGetC calls each.
uint32_t FindFileLength(HostFile file);

}  // namespace bv
