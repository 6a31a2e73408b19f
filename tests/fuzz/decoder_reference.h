// The reference decoder (tests/reference), which decodes by the same rules
// as the plug-in and shares no code with it, in the fuzz targets' terms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "reference.h"

namespace flicfuzz {

// The digests of the decoder's first `limit` frames of a file (all of them
// when it has fewer); *frameCount gets how many it has, -1 when it refuses
// the file.
std::vector<FrameReference> ReferenceDecoderFrames(const uint8_t* file, size_t size, size_t limit,
                                                   int32_t* frameCount);

// Aborts when the plug-in's open or any of its in-order frames differs from
// the decoder's, so that every frame delivered on any host, which must
// equal the in-order frame of its index, equals the decoder's too. A file
// the decoder opens may be refused by the plug-in only for a buffer over the
// host's allocation cap.
void CheckWithReferenceDecoder(const Reference& plugin, const uint8_t* file, size_t size, size_t cap);

}  // namespace flicfuzz
