// How many bytes the animation file holds, found without any seek result.
#pragma once

#include "host_records.h"

namespace bv {

// The length of a file whose header has been read (so it holds bytes 0 to
// 19 and the FLIC magic at byte 4), at most flic::kLastPosition; that limit
// when FGetC never answers -1 at the end. Leaves the file position anywhere.
// Costs 32 probes of at most four seeks and two FGetC calls each, and one
// more FGetC; where seeks past the end read bytes that are not the file's,
// also reads of 4096 bytes from a seek, from the length the probes found
// down to the file's end.
uint32_t FindFileLength(HostFile file);

}  // namespace bv
