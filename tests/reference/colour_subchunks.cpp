// COLOR_256 and COLOR_64: a packet count, then packets of a skip byte, a
// count byte (0 meaning 256) and that many red, green, blue triples. The
// packet count, skips and counts may be read past the subchunk's own data;
// a packet whose colours do not lie within them ends the subchunk, and so
// does the first colour at index 256 or beyond.
#include "subchunk_decoders.h"

namespace flicref {
namespace {

using MakeColour = uint32_t (*)(uint32_t red, uint32_t green, uint32_t blue);

uint32_t Colour256(uint32_t red, uint32_t green, uint32_t blue) { return red << 16 | green << 8 | blue; }

// Each 6-bit component times 4, kept to its own byte.
uint32_t Colour64(uint32_t red, uint32_t green, uint32_t blue) {
  return Colour256(red * 4 % 256, green * 4 % 256, blue * 4 % 256);
}

void DecodeColours(BodyReader& data, Picture& picture, MakeColour make) {
  uint32_t packets = data.Word();
  uint64_t index = 0;
  for (uint32_t p = 0; p < packets; ++p) {
    index += data.Byte();
    uint32_t count = data.Byte();
    if (count == 0) count = 256;
    if (!data.OwnHolds(3 * count)) return;
    for (uint32_t c = 0; c < count; ++c) {
      uint8_t red = data.Byte();
      uint8_t green = data.Byte();
      uint8_t blue = data.Byte();
      if (!picture.SetColour(index, make(red, green, blue))) {
        data.Skip(3 * (count - c - 1));  // the packet's colours lie within the own data
        return;
      }
      ++index;
    }
  }
}

}  // namespace

void DecodeColor256(BodyReader& data, Picture& picture) { DecodeColours(data, picture, Colour256); }
void DecodeColor64(BodyReader& data, Picture& picture) { DecodeColours(data, picture, Colour64); }

}  // namespace flicref
