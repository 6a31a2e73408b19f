// BLACK, BYTE_RUN and FLI_COPY: subchunks that rewrite the whole picture.
#include "subchunk_kinds.h"

namespace bv {
namespace {

// One BYTE_RUN line record; runs past the row's end go on into the next row.
// The line's first byte and a run's value are read even past the
// subchunk's size; a count byte or copied bytes past it end the line, and
// the next line's record follows.
void DecodeByteRunLine(BodyReader& data, LineWriter line, uint32_t width) {
  data.U8();  // the line's packet count, not needed
  uint32_t column = 0;
  do {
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
  } while (column < width);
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
