// DELTA_FLI: the first line and the number of lines (both may be read past
// the subchunk's own data), then a record for each line: a packet count
// byte and packets of a column skip byte and a signed count byte, followed
// by count bytes to copy (0..127) or one byte to repeat 256 - count times
// (128..255).
//
// Within the own data must lie: each line's packet count, each packet's
// skip and its copied bytes. The count byte and a repeated byte may be read
// past them. A packet that cannot be read ends its line, and the next
// line's record starts where the reading stopped; a line at or past the
// height, or a packet count outside the own data, ends the subchunk.
#include "subchunk_decoders.h"

namespace flicref {
namespace {

void DecodeLine(BodyReader& data, Picture& picture, uint64_t line, uint32_t packets) {
  uint64_t column = 0;
  for (uint32_t p = 0; p < packets; ++p) {
    if (!data.OwnHolds(1)) return;
    column += data.Byte();
    uint8_t countByte = data.Byte();
    if (data.Failed()) return;
    if (countByte >= 128) {
      uint8_t value = data.Byte();
      if (data.Failed()) return;
      for (uint32_t i = 0; i < 256u - countByte; ++i) picture.Put(line, column++, value);
    } else {
      if (!data.OwnHolds(countByte)) return;
      for (uint32_t i = 0; i < countByte; ++i) picture.Put(line, column++, data.Byte());
    }
  }
}

}  // namespace

void DecodeDeltaFli(BodyReader& data, Picture& picture) {
  uint32_t firstLine = data.Word();
  uint32_t lines = data.Word();
  for (uint32_t k = 0; k < lines; ++k) {
    uint64_t line = uint64_t{firstLine} + k;
    if (line >= picture.height || !data.OwnHolds(1)) return;
    DecodeLine(data, picture, line, data.Byte());
  }
}

}  // namespace flicref
