// DELTA_FLI subchunks: a band of lines changed byte by byte.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "flic_file.h"
#include "packet.h"

namespace flicwriter {

struct FliLine {
  std::vector<Packet> packets;
  std::optional<uint8_t> countByte;  // default: packets.size()
};

// Lines firstLine, firstLine + 1, ... as given; lineCount defaults to
// lines.size().
Subchunk DeltaFliRaw(uint16_t firstLine, const std::vector<FliLine>& lines,
                     std::optional<uint16_t> lineCount = std::nullopt);

// Encodes the change from prev to cur (width x height index planes): the band
// from the first to the last changed line. Identical planes give an empty
// band (first line 0, no lines).
Subchunk DeltaFli(int width, int height, const Bytes& prev, const Bytes& cur);

}  // namespace flicwriter
