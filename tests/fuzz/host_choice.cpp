#include "host_choice.h"

namespace flicfuzz {
namespace {

struct Version {
  int32_t version;
  int32_t revision;
};

// Both sides of 5.3 (the file-type announcement) and of the open-value
// thresholds (above 5 and above 9).
constexpr Version kVersions[] = {{10, 0}, {4, 9}, {5, 0}, {5, 2}, {5, 3}, {6, 1}, {9, 7}, {11, 2}};
constexpr size_t kMegabyte = size_t{1} << 20;
constexpr unsigned kLargestCapMb = 32;
constexpr uint8_t kNoFailure = 0x40;      // this bit set: no allocation fails
constexpr uint8_t kFailingCallMask = 0x3F;
constexpr uint8_t kArosSeeks = 0x80;      // this bit set: seeks past the end as on AROS

bv::Word OpenValue(uint8_t byte) { return byte < 0x80 ? 0 : static_cast<bv::Word>(0x4F500000 | byte); }

}  // namespace

HostChoice ReferenceHost(size_t cap) { return HostChoice{10, 0, 9, cap, 0, 0, 0, testhost::SeekReach::kPastTheEnd}; }

HostChoice ChooseHost(FuzzedDataProvider& control) {
  Version v = kVersions[control.ConsumeIntegralInRange<size_t>(0, sizeof(kVersions) / sizeof(kVersions[0]) - 1)];
  HostChoice host = ReferenceHost(control.ConsumeIntegralInRange<unsigned>(1, kLargestCapMb) * kMegabyte);
  host.version = v.version;
  host.revision = v.revision;
  host.interfaceVersion = control.ConsumeBool() ? 8 : 9;
  uint8_t failure = control.ConsumeIntegral<uint8_t>();
  host.failingAllocation = (failure & kNoFailure) != 0 ? 0 : failure & kFailingCallMask;
  if ((failure & kArosSeeks) != 0) {
    host.reach = control.ConsumeBool() ? testhost::SeekReach::kFileBlocks : testhost::SeekReach::kWithinTheFile;
  }
  host.firstOpenValue = OpenValue(control.ConsumeIntegral<uint8_t>());
  host.secondOpenValue = OpenValue(control.ConsumeIntegral<uint8_t>());
  return host;
}

}  // namespace flicfuzz
