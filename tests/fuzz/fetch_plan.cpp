/*
 * Builds the list of frame requests for two handles. A fixed opening comes first, then up to
 * twelve requests decoded from the control bytes; each passes through Add, which keeps valid
 * indices within reach and remembers the handle's last index. Steered repeats and jumps are
 * relative to that memory, so the order of calls matters.
 */
#include "fetch_plan.h"

#include <algorithm>
#include <climits>

namespace flicfuzz {
namespace {

constexpr int kSteeredFetches = 12;
constexpr int kLongestBackwardJump = 8;

class Planner {
 public:
  Planner(int32_t frameCount, int32_t reach) : frameCount_(frameCount), reach_(reach) {}

  void Add(int handle, int32_t index, bool eightBit, bv::Word otherFlags = 0) {
    // With 100 frames and a reach of 10, index 50 becomes 9. Negative indices and those from
    // frameCount up pass unchanged, as requests out of range.
    if (index >= reach_ && index < frameCount_) index = reach_ - 1;
    plan_.push_back(Fetch{handle, index, eightBit, otherFlags});
    previous_[handle] = index;
  }

  void AddOpening() {
    int32_t last = reach_ - 1;
    Add(0, last, false);
    Add(1, 0, true);
    Add(0, last, true);  // the same frame again, after the handle rewound itself
    Add(1, -1, false);
    Add(0, reach_ / 2, true);
    Add(0, 0, false);
    Add(1, frameCount_, true);
    Add(0, INT32_MAX, false);
    Add(1, INT32_MIN, true);
  }

  // One byte: handle, output form, other flag bits and the kind of index;
  // an absolute index or a jump length follows.
  void AddSteered(FuzzedDataProvider& control) {
    uint8_t op = control.ConsumeIntegral<uint8_t>();
    int handle = op & 1;
    bool eightBit = (op & 2) != 0;
    bv::Word otherFlags = ((op & 4) != 0 ? 1 : 0) | ((op & 8) != 0 ? 4 : 0);
    // The high four bits choose the index: 0xA3 is handle 1, 8-bit output, kind 10, a backward
    // jump.
    Add(handle, SteeredIndex(op >> 4, previous_[handle], control), eightBit, otherFlags);
  }

  std::vector<Fetch> Take() { return plan_; }

 private:
  int32_t SteeredIndex(int kind, int32_t previous, FuzzedDataProvider& control) const {
    switch (kind) {
      case 6: case 7: return previous;  // a repeat
      case 8: case 9: return reach_ - 1;
      case 10: case 11:
        // From 5 this gives 4 down to -3. Raising a negative previous index to 0 first prevents
        // underflow after INT32_MIN.
        return std::max(previous, 0) - 1 - control.ConsumeIntegralInRange<int32_t>(0, kLongestBackwardJump - 1);
      // INT32_MAX stays put, since adding 1 would overflow.
      case 12: return previous == INT32_MAX ? previous : previous + 1;
      case 13: return frameCount_;
      case 14: return INT32_MIN;
      case 15: return INT32_MAX;
      // Kinds 0 to 5 land here. The inner max keeps the range valid, as -1 to -1, when reach is 0.
      default: return control.ConsumeIntegralInRange<int32_t>(-1, std::max(reach_ - 1, -1));
    }
  }

  int32_t frameCount_;
  int32_t reach_;
  int32_t previous_[2] = {0, 0};
  std::vector<Fetch> plan_;
};

}  // namespace

std::vector<Fetch> PlanFetches(FuzzedDataProvider& control, int32_t frameCount, int32_t reach) {
  Planner planner(frameCount, reach);
  planner.AddOpening();
  int steered = control.ConsumeIntegralInRange(0, kSteeredFetches);
  for (int i = 0; i < steered; ++i) planner.AddSteered(control);
  return planner.Take();
}

}  // namespace flicfuzz
