// DELTA_FLC: the number of lines that carry packets (may be read past the
// subchunk's own data), then 16-bit opcode words, which must lie within the
// own data:
//   00 packet count of the current line, whose packets follow;
//   11 line skip: minus the word, as a signed 16-bit value, lines skipped;
//   10 the low byte goes into the current line's last pixel;
//   01 no effect.
// Only packet-count words count toward the number of lines. A packet is a
// column skip byte and a signed count byte, both within the own data, then
// count words to copy (within the own data) or one word to repeat
// 256 - count times (may be read past them). Words go to the exact column,
// odd or even. A packet that cannot be read ends its line; a line at or
// past the height ends the subchunk.
#include "subchunk_decoders.h"

namespace flicref {
namespace {

void DecodeLine(BodyReader& data, Picture& picture, uint64_t line, uint32_t packets) {
  uint64_t column = 0;
  for (uint32_t p = 0; p < packets; ++p) {
    if (!data.OwnHolds(2)) return;
    column += data.Byte();
    uint8_t countByte = data.Byte();
    if (countByte >= 128) {
      uint8_t first = data.Byte();
      uint8_t second = data.Byte();
      if (data.Failed()) return;
      for (uint32_t i = 0; i < 256u - countByte; ++i) {
        picture.Put(line, column++, first);
        picture.Put(line, column++, second);
      }
    } else {
      if (!data.OwnHolds(2 * countByte)) return;
      for (uint32_t i = 0; i < 2u * countByte; ++i) picture.Put(line, column++, data.Byte());
    }
  }
}

}  // namespace

void DecodeDeltaFlc(BodyReader& data, Picture& picture) {
  uint32_t lines = data.Word();
  uint64_t line = 0;
  uint32_t decoded = 0;
  while (decoded < lines) {
    if (!data.OwnHolds(2)) return;
    uint16_t word = data.Word();
    switch (word >> 14) {
      case 0:
        if (line >= picture.height) return;
        DecodeLine(data, picture, line, word);
        ++line;
        ++decoded;
        break;
      case 3:
        line += 0x10000u - word;
        if (line >= picture.height) return;
        break;
      case 2:
        if (line >= picture.height) return;
        picture.Put(line, picture.width - 1, static_cast<uint8_t>(word & 0xFF));
        break;
      case 1:
        break;
    }
  }
}

}  // namespace flicref
