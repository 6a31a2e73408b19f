// The 32-bit expansion for any i386: one palette lookup per pixel.
#include "pixel_kernels.h"

namespace bv {

void ExpandColoursScalar(const uint8_t* indices, const PaletteEntry* palette, PaletteEntry* out, size_t count) {
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    out[i] = palette[indices[i]];
    out[i + 1] = palette[indices[i + 1]];
    out[i + 2] = palette[indices[i + 2]];
    out[i + 3] = palette[indices[i + 3]];
  }
  for (; i < count; ++i) out[i] = palette[indices[i]];
}

}  // namespace bv
