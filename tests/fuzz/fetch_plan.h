// The order in which the fuzzer asks two handles for frames: a fixed opening
// (the last frame, a repeat, a negative index, a backward jump, requests out
// of range) and then requests steered by the input's final bytes.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host_records.h"

namespace flicfuzz {

struct Fetch {
  int handle;            // 0 or 1
  int32_t index;
  bool eightBit;
  bv::Word otherFlags;   // flag bits that must not change the output form
};

// The opening comes first, its most telling requests at the front. Valid
// indices stay below `reach` (at most frameCount): the frames that the
// reference holds.
std::vector<Fetch> PlanFetches(FuzzedDataProvider& control, int32_t frameCount, int32_t reach);

}  // namespace flicfuzz
