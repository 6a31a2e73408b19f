// COLOR_256 and COLOR_64 subchunks, from hand-made packets or from palettes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "flic_file.h"

namespace flicwriter {

// 256 colours as 0x00RRGGBB.
using Palette = std::array<uint32_t, 256>;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

struct ColorPacket {
  uint8_t skip = 0;
  std::vector<Rgb> colors;
  std::optional<uint8_t> countByte;  // default: colors.size(), 256 as 0
};

// Components are written as given: 8-bit for COLOR_256, 6-bit for COLOR_64.
Subchunk Color256(const std::vector<ColorPacket>& packets);
Subchunk Color64(const std::vector<ColorPacket>& packets);

// Packets that take `from` to `to`: one packet per run of changed entries.
// With sixBit, components are stored shifted right by 2 (COLOR_64).
std::vector<ColorPacket> PaletteChangePackets(const Palette& from, const Palette& to,
                                              bool sixBit);

// All 256 entries in one packet (skip 0, count byte 0).
std::vector<ColorPacket> WholePalette(const Palette& palette, bool sixBit);
Subchunk Color256FromPalette(const Palette& palette);
Subchunk Color64FromPalette(const Palette& palette);

}  // namespace flicwriter
