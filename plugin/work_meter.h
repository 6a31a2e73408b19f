// Counts the decoder's work in a build made to measure it (FLIC_WORK_METER
// defined): every read and write through the cursor types adds one for the
// call and one per byte it moves. Other builds count nothing and carry no
// counter.
#pragma once

#include <stdint.h>

namespace bv {

struct WorkCount {
  uint64_t read;     // from a chunk body
  uint64_t written;  // to the canvas or the palette
};

}  // namespace bv

#ifdef FLIC_WORK_METER
extern "C" bv::WorkCount bvwork;
#endif

namespace bv {

inline void CountRead(uint32_t bytes) {
#ifdef FLIC_WORK_METER
  bvwork.read += uint64_t{bytes} + 1;
#else
  (void)bytes;
#endif
}

inline void CountWritten(uint32_t bytes) {
#ifdef FLIC_WORK_METER
  bvwork.written += uint64_t{bytes} + 1;
#else
  (void)bytes;
#endif
}

}  // namespace bv
