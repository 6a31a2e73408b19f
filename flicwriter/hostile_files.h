// Small files that cost a careless decoder far more work than their size:
// one large frame chunk full of tiny subchunks, and a chunk whose size field
// reaches near 2^31. Used by the work-bound tests, the fuzz seeds and the
// benchmarks.
#pragma once

#include "bytes.h"

namespace flicwriter {

enum class AmplificationKind {
  kByteRunFlood,    // 20,000 BYTE_RUN subchunks of size 7
  kDeltaFlcFlood,   // 16,000 DELTA_FLC subchunks of size 9
  kBlackFlood,      // 43,665 BLACK subchunks
  kBlackAndPixels,  // BLACK alternating with one-pixel writes at both canvas ends
};

// A one-frame FLC of about 256 KB whose single frame chunk holds the
// subchunks of `kind`, on a width x height canvas (1024 x 1024 by default).
Bytes AmplificationFile(AmplificationKind kind, uint16_t width = 1024, uint16_t height = 1024);

// A two-frame FLC whose first chunk, a frame chunk, claims `sizeField` bytes
// (0x7FFFFFF0 by default) although the file holds only a few hundred.
Bytes HugeChunkFile(int32_t sizeField = 0x7FFFFFF0);

}  // namespace flicwriter
