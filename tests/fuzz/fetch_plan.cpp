#include "fetch_plan.h"

#include <algorithm>
#include <climits>

namespace flicfuzz {
namespace {

constexpr int32_t kInOrder = 3;
constexpr int kSteeredFetches = 4;
constexpr size_t kBytesPerSteeredFetch = 3;

// Index -1 .. frameCount (one below and one above the valid range) and the
// output form, from three bytes at the end of the input.
Fetch Steered(const uint8_t* bytes, int32_t frameCount) {
  uint32_t word = bytes[0] | (bytes[1] << 8);
  int32_t index = static_cast<int32_t>(word % static_cast<uint32_t>(frameCount + 2)) - 1;
  return Fetch{index, (bytes[2] & 1) != 0, index >= frameCount || frameCount == 0};
}

}  // namespace

std::vector<Fetch> PlanFetches(const uint8_t* data, size_t size, int32_t frameCount) {
  std::vector<Fetch> plan;
  for (int32_t i = 0; i < std::min(frameCount, kInOrder); ++i) plan.push_back({i, i % 2 == 0, false});
  if (frameCount > 0) {
    plan.push_back({frameCount - 1, true, false});  // the handle rewinds itself after it
    plan.push_back({0, false, false});
  }
  for (int k = 1; k <= kSteeredFetches; ++k) {
    if (size < k * kBytesPerSteeredFetch) break;
    plan.push_back(Steered(data + size - k * kBytesPerSteeredFetch, frameCount));
  }
  plan.push_back({frameCount, true, true});
  plan.push_back({INT32_MAX, false, true});
  plan.push_back({INT32_MIN, true, frameCount == 0});  // else a negative index gives frame 0
  return plan;
}

}  // namespace flicfuzz
