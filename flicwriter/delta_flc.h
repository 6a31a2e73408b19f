// DELTA_FLC subchunks: chosen lines changed two bytes at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "flic_file.h"
#include "packet.h"

namespace flicwriter {

// One element of the opcode stream: either a bare opcode word, or a line,
// written as its packet-count word followed by its packets.
struct FlcItem {
  bool isLine = false;
  uint16_t word = 0;                  // a bare word
  std::optional<uint16_t> countWord;  // a line's count word; default: packets.size()
  std::vector<Packet> packets;
};

FlcItem SkipLines(int lines);          // 0xC000 range: -lines as a 16-bit word
FlcItem LastPixel(uint8_t value);      // 0x8000 | value
FlcItem Word(uint16_t word);           // any word, e.g. 0x4000
FlcItem Line(std::vector<Packet> packets, std::optional<uint16_t> countWord = std::nullopt);

// lineCount defaults to the number of Line items.
Subchunk DeltaFlcRaw(const std::vector<FlcItem>& items,
                     std::optional<uint16_t> lineCount = std::nullopt);

// The opcode stream that takes prev to cur (width x height index planes).
// Packets start at the changed column itself, odd or even; a changed last
// pixel of an odd-width line that no word can cover gets a last-pixel word.
std::vector<FlcItem> EncodeDeltaFlcItems(int width, int height, const Bytes& prev,
                                         const Bytes& cur);

Subchunk DeltaFlc(int width, int height, const Bytes& prev, const Bytes& cur);

}  // namespace flicwriter
