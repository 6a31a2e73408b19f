/*
 * Scans a line once from left to right, so the spans come out sorted, apart and never empty.
 */
#include "delta_encoding.h"

namespace flicwriter {

std::vector<Span> ChangedSpans(const uint8_t* prev, const uint8_t* cur, int width, int mergeGap) {
  std::vector<Span> spans;
  for (int x = 0; x < width; ++x) {
    if (prev[x] == cur[x]) continue;
    // With mergeGap 4, changes at 0 and 4 join (4 - 1 = 3), while 0 and 5 stay apart.
    if (!spans.empty() && x - spans.back().end < mergeGap) {
      spans.back().end = x + 1;
    } else {
      spans.push_back(Span{x, x + 1});
    }
  }
  return spans;
}

}  // namespace flicwriter
