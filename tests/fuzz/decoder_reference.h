// The plug-in's in-order frames held to the reference decoder
// (tests/reference), which decodes by the same rules and shares no code
// with the plug-in. Every frame delivered on any host must equal the
// in-order frame of its index, so it equals the decoder's too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reference.h"

namespace flicfuzz {

// Aborts when the plug-in's open or any of its in-order frames differs from
// the decoder's. A file the decoder opens may be refused by the plug-in only
// for a buffer over the host's allocation cap.
void CheckWithReferenceDecoder(const Reference& plugin, const uint8_t* file, size_t size, size_t cap);

}  // namespace flicfuzz
