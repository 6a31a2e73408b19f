// The reference of one input: every frame within reach decoded in order on
// one handle of a plain host, first as 8-bit frames and then, after the
// handle rewound itself, as 32-bit frames, each of which must be its 8-bit
// frame looked up in the palette that the 8-bit request returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host_under_test.h"

namespace flicfuzz {

struct FrameReference {
  uint64_t indices;
  uint64_t palette;
  uint64_t colours;
};

struct Reference {
  bool opens = false;
  Animation animation;
  int32_t reach = 0;  // frames 0 .. reach-1 are referenced
  std::vector<FrameReference> frames;
};

// `cap` is the allocation cap of the host under test, so that both hosts
// grant the same buffers.
Reference BuildReference(const uint8_t* file, size_t size, size_t cap);

}  // namespace flicfuzz
