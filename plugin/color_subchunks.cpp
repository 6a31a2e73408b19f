// COLOR_256 and COLOR_64: palette packets of (skip, count, count x RGB).
// The packet count, skips and counts are read even past the subchunk's
// size; a packet whose colours do not lie within it ends the subchunk.
#include "subchunk_kinds.h"

namespace bv {
namespace {

PaletteEntry Rgb256(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

// 6-bit components scaled by 4; each stays in its own byte.
PaletteEntry Rgb64(uint32_t r, uint32_t g, uint32_t b) {
  return Rgb256((r * 4) & 0xFF, (g * 4) & 0xFF, (b * 4) & 0xFF);
}

template <PaletteEntry (*MakeEntry)(uint32_t, uint32_t, uint32_t)>
BodyReader DecodeColorPackets(BodyReader data, PaletteWriter palette) {
  uint32_t packets = data.U16();
  uint32_t index = 0;
  for (uint32_t p = 0; p < packets; ++p) {
    index += data.U8WithZeros();
    uint32_t count = data.U8WithZeros();
    if (count == 0) count = 256;
    if (!data.HoldsWithZeros(count * 3)) break;  // colours past the size are not taken
    BodyBytes rgb = data.TakeWithZeros(count * 3);
    if (!rgb) break;
    for (uint32_t i = 0; i < count * 3; i += 3, ++index) {
      if (!palette.Set(index, MakeEntry(rgb[i], rgb[i + 1], rgb[i + 2]))) return data;
    }
  }
  return data;
}

}  // namespace

BodyReader DecodeColor256(BodyReader data, PaletteWriter palette) {
  return DecodeColorPackets<Rgb256>(data, palette);
}

BodyReader DecodeColor64(BodyReader data, PaletteWriter palette) { return DecodeColorPackets<Rgb64>(data, palette); }

}  // namespace bv
