// Finds the changed spans of a line, shared by the two delta encoders.
#pragma once

#include <cstdint>
#include <vector>

namespace flicwriter {

struct Span {
  int start = 0;
  int end = 0;  // one past the last pixel
};

// Spans of pixels that differ between prev and cur; spans closer than
// `mergeGap` unchanged pixels are joined into one.
std::vector<Span> ChangedSpans(const uint8_t* prev, const uint8_t* cur, int width, int mergeGap);

}  // namespace flicwriter
