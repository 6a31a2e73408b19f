/*
 * Keeps up to eight freed blocks in a small table and serves a later request from it when the size
 * matches exactly. Each block carries its size in a header just before the pointer callers hold,
 * so freeing and resizing need no size argument. CacheFree offers a block to Keep and frees it
 * when Keep declines; the allocating calls try TakeKept before Fresh. The table and its byte total
 * are shared without a lock, so calls must not overlap.
 */
#include "block_cache.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace bvhost {
namespace {

// Each block is preceded by a header holding its size; 16 bytes keeps the
// block itself aligned as malloc aligns.
struct alignas(16) Header {
  size_t size;
};

constexpr size_t kSmallestKept = 16 * 1024;      // smaller blocks are cheap for malloc
constexpr size_t kLargestKept = 256u << 20;      // larger ones are returned at once
constexpr size_t kMostKeptBytes = 512u << 20;    // all kept blocks together
constexpr int kSlots = 8;

struct Kept {
  Header* block = nullptr;
  size_t size = 0;
};

Kept kept[kSlots];
size_t keptBytes = 0;
int nextVictim = 0;

// Works only on pointers these functions returned, as it steps back over the 16-byte header.
Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }
void* BlockOf(Header* header) { return header + 1; }

// Emptying the slot passes ownership to the caller, so no block is handed out twice.
Header* TakeKept(size_t size) {
  for (Kept& slot : kept) {
    if (slot.block != nullptr && slot.size == size) {
      Header* block = slot.block;
      slot = Kept();
      keptBytes -= size;
      return block;
    }
  }
  return nullptr;
}

void Evict(Kept& slot) {
  keptBytes -= slot.size;
  std::free(slot.block);
  slot = Kept();
}

bool Keep(Header* block) {
  size_t size = block->size;
  if (size < kSmallestKept || size > kLargestKept) return false;
  // Evicts from slot 0 upwards only until the new block fits. With 500 MiB kept, a 20 MiB block
  // would make 520, so slot 0 goes first; had it held 64 MiB, 456 MiB are kept afterwards.
  for (int tries = 0; keptBytes + size > kMostKeptBytes && tries < kSlots; ++tries) {
    if (kept[tries].block != nullptr) Evict(kept[tries]);
  }
  if (keptBytes + size > kMostKeptBytes) return false;
  Kept* free = nullptr;
  for (Kept& slot : kept) {
    if (slot.block == nullptr) {
      free = &slot;
      break;
    }
  }
  if (free == nullptr) {  // all taken: replace the slots in turn
    free = &kept[nextVictim];
    nextVictim = (nextVictim + 1) % kSlots;
    Evict(*free);
  }
  *free = Kept{block, size};
  keptBytes += size;
  return true;
}

Header* Fresh(size_t size, bool zeroed) {
  // Without this check, adding the header could wrap round and allocate far too little.
  if (size > SIZE_MAX - sizeof(Header)) return nullptr;
  void* raw = zeroed ? std::calloc(1, sizeof(Header) + size) : std::malloc(sizeof(Header) + size);
  if (raw == nullptr) return nullptr;
  Header* header = static_cast<Header*>(raw);
  header->size = size;
  return header;
}

}  // namespace

void* CacheMalloc(size_t size) {
  Header* block = TakeKept(size);
  if (block == nullptr) block = Fresh(size, false);
  return block != nullptr ? BlockOf(block) : nullptr;
}

void* CacheCalloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  size_t bytes = count * size;
  if (Header* block = TakeKept(bytes)) {
    // A reused block still holds its old contents, whereas calloc has already zeroed a fresh one.
    std::memset(BlockOf(block), 0, bytes);
    return BlockOf(block);
  }
  Header* block = Fresh(bytes, true);
  return block != nullptr ? BlockOf(block) : nullptr;
}

void* CacheRealloc(void* block, size_t size) {
  if (block == nullptr) return CacheMalloc(size);
  if (size > SIZE_MAX - sizeof(Header)) return nullptr;
  // The header moves along with the contents but still states the old size until it is rewritten.
  // On failure the old block stays valid and the caller still owns it.
  void* moved = std::realloc(HeaderOf(block), sizeof(Header) + size);
  if (moved == nullptr) return nullptr;
  Header* header = static_cast<Header*>(moved);
  header->size = size;
  return BlockOf(header);
}

void CacheFree(void* block) {
  if (block == nullptr) return;
  Header* header = HeaderOf(block);
  if (!Keep(header)) std::free(header);
}

void CacheRelease() {
  for (Kept& slot : kept) {
    if (slot.block != nullptr) Evict(slot);
  }
}

}  // namespace bvhost
