/*
 * Computes order-dependent 64-bit digests by mixing eight-byte words into a running state. Both
 * functions feed the same word sequence for the same picture, whether it comes as 32-bit pixels or
 * as indices with a palette.
 */
#include "frame_digest.h"

#include <cstring>

namespace flicfuzz {
namespace {

// Eight bytes at a time, as little-endian words; a short tail is zero-padded.
class Digest {
 public:
  void Add(uint64_t word) {
    word *= 0x9E3779B97F4A7C15ull;
    word ^= word >> 29;
    state_ = (state_ ^ word) * 0xBF58476D1CE4E5B9ull;
  }
  uint64_t Finish(size_t size) {
    // Mixing in the size separates a zero-padded tail from data that really ends in zeros.
    Add(size);
    return state_ ^ (state_ >> 31);
  }

 private:
  uint64_t state_ = 0x243F6A8885A308D3ull;
};

}  // namespace

uint64_t DigestBytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  Digest digest;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    digest.Add(word);
  }
  if (i < size) {
    uint64_t tail = 0;
    for (size_t k = 0; i + k < size; ++k) tail |= static_cast<uint64_t>(bytes[i + k]) << (8 * k);
    digest.Add(tail);
  }
  return digest.Finish(size);
}

uint64_t DigestExpanded(const uint8_t* indices, const uint32_t* palette, size_t count) {
  Digest digest;
  size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    // The first pixel takes the low half, matching two adjacent pixels loaded as one little-endian
    // word.
    digest.Add(palette[indices[i]] | static_cast<uint64_t>(palette[indices[i + 1]]) << 32);
  }
  if (i < count) digest.Add(palette[indices[i]]);
  // The size is in bytes of the expanded frame, as DigestBytes would receive it.
  return digest.Finish(count * sizeof(uint32_t));
}

}  // namespace flicfuzz
