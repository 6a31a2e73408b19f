// BLACK, FLI_COPY and BYTE_RUN subchunks.
#pragma once

#include <cstdint>

#include "flic_file.h"

namespace flicwriter {

Subchunk Black();
Subchunk FliCopy(Bytes pixels);

// Run-length encodes a width x height index plane, line by line; no run
// passes the end of its line.
Subchunk ByteRun(int width, int height, const Bytes& pixels);

// Hand-made line records, written as given.
Subchunk ByteRunRaw(Bytes data);

}  // namespace flicwriter
