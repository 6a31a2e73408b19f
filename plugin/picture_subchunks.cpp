// BLACK, BYTE_RUN and FLI_COPY: subchunks that rewrite the whole picture.
#include "subchunk_kinds.h"

namespace bv {
namespace {

// The most bytes one run reads: its count byte and 128 copied bytes.
constexpr uint32_t kLongestRun = 1 + 128;

// A run that lies within the span whole (Holds(kLongestRun) found it so):
// the same run as below, with no checks in between. The column after it.
uint32_t ApplyHeldRun(HeldSpan& data, LineWriter& line, uint32_t column) {
  uint8_t countByte = data.U8();
  if (countByte < 128) {
    line.Fill(column, data.U8(), countByte);
    return column + countByte;
  }
  uint32_t count = 256u - countByte;
  line.Copy(column, data.Take(count), count);
  return column + count;
}

// One BYTE_RUN line record; runs past the row's end go on into the next row.
// The line's first byte and a run's value are read even past the
// subchunk's size; a count byte or copied bytes past it end the line, and
// the next line's record follows.
// Runs that lie whole within the own data take the quick path.
void DecodeByteRunLine(BodyReader& data, LineWriter line, uint32_t width) {
  data.U8();  // the line's packet count, not needed
  uint32_t column = 0;
  HeldSpan held = data.OwnHeld();
  while (column < width && held.Holds(kLongestRun)) column = ApplyHeldRun(held, line, column);
  data.Consume(held);
  while (column < width) {
    if (!data.Holds(1)) return;
    uint8_t countByte = *data.TakeHeld(1);
    if (countByte < 128) {
      uint8_t value = data.U8();
      if (!data.ok()) return;
      line.Fill(column, value, countByte);
      column += countByte;
    } else {
      uint32_t count = 256u - countByte;
      if (!data.Holds(count)) return;
      line.Copy(column, data.TakeHeld(count), count);
      column += count;
    }
  }
}

}  // namespace

void DecodeBlack(CanvasWriter canvas) { canvas.Clear(); }

BodyReader DecodeByteRun(BodyReader data, CanvasWriter canvas) {
  for (uint32_t line = 0; line < canvas.height() && data.ok(); ++line) {
    if (canvas.width() == 0) {
      data.U8();
      continue;
    }
    DecodeByteRunLine(data, canvas.Line(line), canvas.width());
  }
  return data;
}

BodyReader DecodeFliCopy(BodyReader data, uint32_t length, CanvasWriter canvas) {
  BodyBytes bytes = data.TakeWithZeros(length);
  if (bytes) canvas.CopyToStart(bytes);
  return data;
}

}  // namespace bv
