// DELTA_FLI (byte packets on a band of lines) and DELTA_FLC (word packets on
// chosen lines, with line-skip and last-pixel opcodes).
#include "subchunk_kinds.h"

namespace bv {
namespace {

// A signed count byte: 0..127 literal, 128..255 a repeat of 256 - byte.
bool IsRepeat(uint8_t countByte) { return countByte >= 128; }
uint32_t RepeatCount(uint8_t countByte) { return 256u - countByte; }

enum PacketUnit : uint32_t { kBytes = 1, kWords = 2 };

// A packet's repeated unit, at the running column.
template <PacketUnit unit>
__attribute__((always_inline)) inline void WriteRepeat(LineWriter& line, uint32_t& column, const uint8_t* value,
                                                       uint8_t countByte) {
  uint32_t count = RepeatCount(countByte);
  if (unit == kBytes) {
    line.Fill(column, value[0], count);
  } else {
    line.FillPairs(column, value[0], value[1], count);
  }
  column += unit * count;
}

// One delta packet at the running column: a column skip, then a signed count
// of units, either copied from the data or one unit repeated. A packet
// starts only where its first `unit` bytes (the skip, or skip and count)
// lie within the subchunk's size, and copies only data within it; the
// count byte of DELTA_FLI and the repeated unit are read even past it.
// False when the line's packets end there or the data runs out. Inlined
// into each line loop: it is the decoder's hot path.
template <PacketUnit unit>
__attribute__((always_inline)) inline bool ApplyDeltaPacket(BodyReader& data, LineWriter& line, uint32_t& column) {
  if (!data.Holds(unit)) return false;
  const uint8_t* head = data.TakeHeld(unit);
  column += head[0];
  uint8_t countByte = unit == kWords ? head[1] : data.U8();
  if (unit == kBytes && !data.ok()) return false;
  if (IsRepeat(countByte)) {
    const uint8_t* value = data.Take(unit);
    if (value == nullptr) return false;
    WriteRepeat<unit>(line, column, value, countByte);
  } else {
    uint32_t bytes = unit * countByte;
    if (!data.Holds(bytes)) return false;
    line.Copy(column, data.TakeHeld(bytes), bytes);
    column += bytes;
  }
  return true;
}

// The most bytes one packet reads: skip, count and 127 copied units.
template <PacketUnit unit>
constexpr uint32_t kLongestPacket = 2 + unit * 127;

// A packet that lies within the span whole (Holds(kLongestPacket) found it
// so): the same packet as above, with no checks in between.
template <PacketUnit unit>
__attribute__((always_inline)) inline void ApplyHeldPacket(HeldSpan& data, LineWriter& line, uint32_t& column) {
  const uint8_t* head = data.Take(unit);
  column += head[0];
  uint8_t countByte = unit == kWords ? head[1] : data.U8();
  if (IsRepeat(countByte)) {
    WriteRepeat<unit>(line, column, data.Take(unit), countByte);
  } else {
    uint32_t bytes = unit * countByte;
    line.Copy(column, data.Take(bytes), bytes);
    column += bytes;
  }
}

// The packets of one line; a packet that cannot be applied ends the line.
// Packets that lie whole within the own data take the quick path, the last
// ones before the subchunk's end the careful one.
template <PacketUnit unit>
void DecodeDeltaLine(BodyReader& data, LineWriter line, uint32_t packets) {
  uint32_t column = 0;
  uint32_t p = 0;
  HeldSpan held = data.OwnHeld();
  for (; p < packets && held.Holds(kLongestPacket<unit>); ++p) ApplyHeldPacket<unit>(held, line, column);
  data.Consume(held);
  for (; p < packets; ++p) {
    if (!ApplyDeltaPacket<unit>(data, line, column)) return;
  }
}

enum FlcOpcode : uint32_t { kPacketCount = 0, kUnused = 1, kLastPixel = 2, kLineSkip = 3 };

}  // namespace

BodyReader DecodeDeltaFli(BodyReader data, CanvasWriter canvas) {
  uint32_t firstLine = data.U16();
  uint32_t lines = data.U16();
  if (!data.ok()) return data;
  for (uint32_t line = firstLine; line < firstLine + lines; ++line) {
    if (line >= canvas.height() || !data.Holds(1)) break;  // a line record starts within the size
    uint32_t packets = *data.TakeHeld(1);
    DecodeDeltaLine<kBytes>(data, canvas.Line(line), packets);
  }
  return data;
}

BodyReader DecodeDeltaFlc(BodyReader data, CanvasWriter canvas) {
  uint32_t lines = data.U16();
  uint32_t line = 0;
  uint32_t decoded = 0;
  while (decoded < lines) {
    if (!data.Holds(2)) return data;  // an opcode word is read only within the size
    const uint8_t* bytes = data.TakeHeld(2);
    uint32_t word = bytes[0] | bytes[1] << 8;
    switch (word >> 14) {
      case kPacketCount:
        if (line >= canvas.height()) return data;
        DecodeDeltaLine<kWords>(data, canvas.Line(line), word);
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
