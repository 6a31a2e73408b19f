// The order in which the fuzzer asks for frames: some in sequence, the last
// then the first, indices taken from the input's final bytes (so mutations
// steer them), and requests out of range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace flicfuzz {

struct Fetch {
  int32_t index;
  bool eightBit;
  bool mustRefuse;  // an index the plug-in has to answer with null
};

std::vector<Fetch> PlanFetches(const uint8_t* data, size_t size, int32_t frameCount);

}  // namespace flicfuzz
