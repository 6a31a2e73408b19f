// 64-bit digests of delivered frames, so the reference keeps three words per
// frame instead of whole pictures. Indices expanded through a palette digest
// exactly like the 32-bit frame those colours make.
#pragma once

#include <cstddef>
#include <cstdint>

namespace flicfuzz {

uint64_t DigestBytes(const void* data, size_t size);
uint64_t DigestExpanded(const uint8_t* indices, const uint32_t* palette, size_t count);

}  // namespace flicfuzz
