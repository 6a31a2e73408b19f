// The host's allocator: real process blocks of exactly the requested size,
// tracked so tests see leaks and bad frees, with failures on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace testhost {

struct Block {
  void* address;
  size_t size;
};

class HostMemory {
 public:
  static constexpr uint8_t kGarbage = 0xCD;  // fresh malloc/realloc bytes
  static constexpr uint8_t kFreed = 0xDD;    // written over a block before it is freed

  HostMemory() = default;
  HostMemory(const HostMemory&) = delete;
  HostMemory& operator=(const HostMemory&) = delete;
  // Releases blocks still live, so a leak shows in the report, not in LSan.
  ~HostMemory();

  // A 0-byte request gives a unique non-null block of size 0 (under ASan any
  // access to it is reported).
  void* Malloc(size_t size);
  void* Calloc(size_t count, size_t size);
  // Always moves the block. Null block: like Malloc. Unknown block: counted
  // as a bad free, returns null. Never subject to injected failures.
  void* Realloc(void* block, size_t size);
  // Null is allowed. Returns false for an unknown block (which is recorded,
  // not passed to the process allocator).
  bool Free(void* block);

  // Requests above this many bytes fail, as on a machine of modest memory.
  static constexpr size_t kDefaultLimit = size_t{256} << 20;
  void SetAllocationLimit(size_t bytes) { limit_ = bytes; }

  // The n-th Malloc/Calloc from now on (1-based) returns null; 0 disarms.
  void FailAllocation(size_t n) { Arm(n, false); }
  // The n-th Malloc/Calloc from now on and every one after it return null.
  void FailAllocationsFrom(size_t n) { Arm(n, true); }

  bool IsLive(const void* block) const { return live_.count(const_cast<void*>(block)) != 0; }
  size_t SizeOf(const void* block) const;  // 0 for an unknown block
  size_t liveCount() const { return live_.size(); }
  std::vector<Block> Leaks() const;  // live blocks, in allocation order
  const std::vector<void*>& unknownFrees() const { return unknownFrees_; }

 private:
  struct Live {
    size_t size;
    uint64_t serial;
  };

  void Arm(size_t n, bool sticky);
  bool NextAllocationFails();
  void* Track(void* block, size_t size);
  void Release(void* block, size_t size);

  std::unordered_map<void*, Live> live_;
  std::vector<void*> unknownFrees_;
  uint64_t serial_ = 0;
  size_t failAt_ = 0;
  bool failSticky_ = false;
  size_t callsSinceArmed_ = 0;
  size_t limit_ = kDefaultLimit;
};

}  // namespace testhost
