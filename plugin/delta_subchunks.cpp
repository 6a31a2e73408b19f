// DELTA_FLI (byte packets on a band of lines) and DELTA_FLC (word packets on
// chosen lines, with line-skip and last-pixel opcodes).
#include "subchunk_kinds.h"

namespace bv {
namespace {

// A signed count byte: 0..127 literal, 128..255 a repeat of 256 - byte.
bool IsRepeat(uint8_t countByte) { return countByte >= 128; }
uint32_t RepeatCount(uint8_t countByte) { return 256u - countByte; }

enum PacketUnit : uint32_t { kBytes = 1, kWords = 2 };

// One delta packet at the running column: a column skip, then a signed count
// of units, either copied from the data or one unit repeated. False when the
// data runs out. Inlined into each line loop: it is the decoder's hot path.
template <PacketUnit unit>
__attribute__((always_inline)) inline bool ApplyDeltaPacket(BodyReader& data, LineWriter& line, uint32_t& column) {
  column += data.U8();
  uint8_t countByte = data.U8();
  if (!data.ok()) return false;
  if (IsRepeat(countByte)) {
    const uint8_t* value = data.Take(unit);
    if (value == nullptr) return false;
    uint32_t count = RepeatCount(countByte);
    if (unit == kBytes) {
      line.Fill(column, value[0], count);
    } else {
      line.FillPairs(column, value[0], value[1], count);
    }
    column += unit * count;
  } else {
    uint32_t bytes = unit * countByte;
    const uint8_t* source = data.Take(bytes);
    if (source == nullptr) return false;
    line.Copy(column, source, bytes);
    column += bytes;
  }
  return true;
}

// One DELTA_FLI line record. False when the data runs out.
bool DecodeFliLine(BodyReader& data, LineWriter line) {
  uint32_t packets = data.U8();
  uint32_t column = 0;
  for (uint32_t p = 0; p < packets; ++p) {
    if (!ApplyDeltaPacket<kBytes>(data, line, column)) return false;
  }
  return data.ok();
}

// The packets of one DELTA_FLC line, written at the running column itself.
bool DecodeFlcLine(BodyReader& data, LineWriter line, uint32_t packets) {
  uint32_t column = 0;
  for (uint32_t p = 0; p < packets; ++p) {
    if (!ApplyDeltaPacket<kWords>(data, line, column)) return false;
  }
  return true;
}

enum FlcOpcode : uint32_t { kPacketCount = 0, kUnused = 1, kLastPixel = 2, kLineSkip = 3 };

}  // namespace

BodyReader DecodeDeltaFli(BodyReader data, CanvasWriter canvas) {
  uint32_t firstLine = data.U16();
  uint32_t lines = data.U16();
  if (!data.ok()) return data;
  for (uint32_t line = firstLine; line < firstLine + lines; ++line) {
    if (line >= canvas.height()) break;
    if (!DecodeFliLine(data, canvas.Line(line))) break;
  }
  return data;
}

BodyReader DecodeDeltaFlc(BodyReader data, CanvasWriter canvas) {
  uint32_t lines = data.U16();
  uint32_t line = 0;
  uint32_t decoded = 0;
  while (decoded < lines) {
    uint32_t word = data.U16();
    if (!data.ok()) return data;
    switch (word >> 14) {
      case kPacketCount:
        if (line >= canvas.height()) return data;
        if (!DecodeFlcLine(data, canvas.Line(line), word)) return data;
        ++line;
        ++decoded;
        break;
      case kLineSkip:
        line += 0x10000u - word;  // minus the word, taken as signed 16-bit
        if (line >= canvas.height()) return data;  // no later word could write
        break;
      case kLastPixel:
        if (line >= canvas.height()) return data;
        canvas.SetLastPixel(line, static_cast<uint8_t>(word & 0xFF));
        break;
      case kUnused:
        break;
    }
  }
  return data;
}

}  // namespace bv
