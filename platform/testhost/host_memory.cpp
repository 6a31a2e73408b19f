/*
 * Serves the C allocation calls from the process allocator and keeps a map from each live address
 * to its size and serial number. Malloc and Calloc first ask whether an armed failure is due, and
 * a block that was obtained is entered by Track. Realloc and Free look the address up in that map,
 * so only a tracked block reaches Release, which overwrites, forgets and frees it.
 */
#include "host_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace testhost {

namespace {

// malloc(0) may legitimately return null; the host promises a block.
void* RawMalloc(size_t size) {
  void* block = std::malloc(size);
  if (block == nullptr && size == 0) block = std::malloc(1);
  return block;
}

}  // namespace

HostMemory::~HostMemory() {
  for (auto& entry : live_) std::free(entry.first);
}

void HostMemory::Arm(size_t n, bool sticky) {
  failAt_ = n;
  failSticky_ = sticky;
  callsSinceArmed_ = 0;
}

// Counts each call, even one that is refused. After FailAllocation(3) calls 1 and 2 go through,
// call 3 fails and call 4 works again; after FailAllocationsFrom(3) call 4 fails too.
bool HostMemory::NextAllocationFails() {
  ++callsSinceArmed_;
  if (failAt_ == 0) return false;
  return failSticky_ ? callsSinceArmed_ >= failAt_ : callsSinceArmed_ == failAt_;
}

void* HostMemory::Track(void* block, size_t size) {
  // Each tracking takes a new serial, so a block that Realloc moved counts as the newest in Leaks.
  if (block != nullptr) live_[block] = Live{size, ++serial_};
  return block;
}

void HostMemory::Release(void* block, size_t size) {
  std::memset(block, kFreed, size);
  live_.erase(block);
  std::free(block);
}

void* HostMemory::Malloc(size_t size) {
  // The failure test stands first so that an oversized request still counts as a call.
  if (NextAllocationFails() || size > limit_) return nullptr;
  void* block = RawMalloc(size);
  if (block != nullptr) std::memset(block, kGarbage, size);
  return Track(block, size);
}

void* HostMemory::Calloc(size_t count, size_t size) {
  if (NextAllocationFails()) return nullptr;
  size_t total = 0;
  if (__builtin_mul_overflow(count, size, &total) || total > limit_) return nullptr;
  void* block = std::calloc(count, size);
  if (block == nullptr && total == 0) block = std::calloc(1, 1);
  return Track(block, total);
}

void* HostMemory::Realloc(void* block, size_t size) {
  size_t oldSize = 0;
  if (block != nullptr) {
    auto found = live_.find(block);
    if (found == live_.end()) {
      unknownFrees_.push_back(block);
      return nullptr;
    }
    oldSize = found->second.size;
  }
  void* moved = RawMalloc(size);
  // The old block is still live and unchanged when no new one can be had.
  if (moved == nullptr) return nullptr;
  std::memset(moved, kGarbage, size);
  if (block != nullptr) {
    std::memcpy(moved, block, std::min(oldSize, size));
    Release(block, oldSize);
  }
  return Track(moved, size);
}

bool HostMemory::Free(void* block) {
  if (block == nullptr) return true;
  auto found = live_.find(block);
  if (found == live_.end()) {
    unknownFrees_.push_back(block);
    return false;
  }
  Release(block, found->second.size);
  return true;
}

size_t HostMemory::SizeOf(const void* block) const {
  auto found = live_.find(const_cast<void*>(block));
  return found == live_.end() ? 0 : found->second.size;
}

std::vector<Block> HostMemory::Leaks() const {
  std::vector<std::pair<uint64_t, Block>> ordered;
  for (const auto& entry : live_) ordered.push_back({entry.second.serial, Block{entry.first, entry.second.size}});
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Block> leaks;
  for (const auto& entry : ordered) leaks.push_back(entry.second);
  return leaks;
}

}  // namespace testhost
