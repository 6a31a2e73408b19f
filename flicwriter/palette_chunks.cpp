/*
 * Builds colour subchunks from palettes in two steps: WholePalette or PaletteChangePackets makes
 * packets, then Color256 or Color64 writes them. The two formats share one layout and differ in
 * type and component range. The sixBit choice is made while making packets and the type while
 * writing them, so callers must pair sixBit with Color64.
 */
#include "palette_chunks.h"

namespace flicwriter {
namespace {

Subchunk ColorSubchunk(uint16_t type, const std::vector<ColorPacket>& packets) {
  Subchunk sub{type, {}, std::nullopt};
  PutU16(sub.data, static_cast<uint16_t>(packets.size()));
  for (const ColorPacket& packet : packets) {
    PutU8(sub.data, packet.skip);
    // The cast turns a full 256 colours into 0, the count byte that stands for 256.
    PutU8(sub.data, packet.countByte.value_or(static_cast<uint8_t>(packet.colors.size())));
    for (const Rgb& c : packet.colors) {
      PutU8(sub.data, c.r);
      PutU8(sub.data, c.g);
      PutU8(sub.data, c.b);
    }
  }
  return sub;
}

Rgb ToRgb(uint32_t entry, bool sixBit) {
  // Dropping two bits takes 0xFF to 0x3F, the top of the 6-bit range.
  int shift = sixBit ? 2 : 0;
  return Rgb{static_cast<uint8_t>(((entry >> 16) & 0xFF) >> shift),
             static_cast<uint8_t>(((entry >> 8) & 0xFF) >> shift),
             static_cast<uint8_t>((entry & 0xFF) >> shift)};
}

}  // namespace

Subchunk Color256(const std::vector<ColorPacket>& packets) {
  return ColorSubchunk(kColor256, packets);
}

Subchunk Color64(const std::vector<ColorPacket>& packets) {
  return ColorSubchunk(kColor64, packets);
}

std::vector<ColorPacket> PaletteChangePackets(const Palette& from, const Palette& to,
                                              bool sixBit) {
  std::vector<ColorPacket> packets;
  int next = 0;  // running index after the last packet
  for (int i = 0; i < 256;) {
    if (from[i] == to[i]) {
      ++i;
      continue;
    }
    ColorPacket packet;
    // Skips count from the end of the last packet. If entries 3, 4 and 10 change, the packets are
    // skip 3 with two colours and skip 5 with one. Equal palettes give no packets.
    packet.skip = static_cast<uint8_t>(i - next);
    while (i < 256 && from[i] != to[i]) packet.colors.push_back(ToRgb(to[i++], sixBit));
    next = i;
    packets.push_back(packet);
  }
  return packets;
}

std::vector<ColorPacket> WholePalette(const Palette& palette, bool sixBit) {
  ColorPacket packet;
  for (uint32_t entry : palette) packet.colors.push_back(ToRgb(entry, sixBit));
  return {packet};
}

Subchunk Color256FromPalette(const Palette& palette) {
  return Color256(WholePalette(palette, false));
}

Subchunk Color64FromPalette(const Palette& palette) {
  return Color64(WholePalette(palette, true));
}

}  // namespace flicwriter
