// The loops that fill a delivered frame: the 32-bit expansion through the
// palette and the 8-bit copy. The SSE2 forms may run only where the CPU has
// SSE2 (delivery_kernel.h decides); the scalar form runs on any i386.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "host_records.h"

namespace bv {

// out[i] = palette[indices[i]] for i < count, one pass.
void ExpandColoursScalar(const uint8_t* indices, const PaletteEntry* palette, PaletteEntry* out, size_t count);
void ExpandColoursSse2(const uint8_t* indices, const PaletteEntry* palette, PaletteEntry* out, size_t count);
// The same with stores that bypass the cache, fenced before it returns.
void ExpandColoursStreaming(const uint8_t* indices, const PaletteEntry* palette, PaletteEntry* out, size_t count);

// count bytes with stores that bypass the cache, fenced before it returns;
// the areas must not overlap.
void CopyBytesStreaming(uint8_t* target, const uint8_t* source, size_t count);

}  // namespace bv
