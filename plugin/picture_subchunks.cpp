// BLACK, BYTE_RUN and FLI_COPY: subchunks that rewrite the whole picture.
#include "subchunk_kinds.h"

namespace bv {
namespace {

// One BYTE_RUN line record; runs past the row's end go on into the next row.
// Returns false when the data runs out.
bool DecodeByteRunLine(BodyReader& data, LineWriter line, uint32_t width) {
  data.U8();  // the line's packet count, not needed
  uint32_t column = 0;
  do {
    uint8_t countByte = data.U8();
    if (!data.ok()) return false;
    if (countByte < 128) {
      uint8_t value = data.U8();
      if (!data.ok()) return false;
      line.Fill(column, value, countByte);
      column += countByte;
    } else {
      uint32_t count = 256u - countByte;
      const uint8_t* bytes = data.Take(count);
      if (bytes == nullptr) return false;
      line.Copy(column, bytes, count);
      column += count;
    }
  } while (column < width);
  return true;
}

}  // namespace

void DecodeBlack(CanvasWriter canvas) { canvas.Clear(); }

BodyReader DecodeByteRun(BodyReader data, CanvasWriter canvas) {
  for (uint32_t line = 0; line < canvas.height() && data.ok(); ++line) {
    if (canvas.width() == 0) {
      data.U8();
      continue;
    }
    if (!DecodeByteRunLine(data, canvas.Line(line), canvas.width())) break;
  }
  return data;
}

BodyReader DecodeFliCopy(BodyReader data, uint32_t length, CanvasWriter canvas) {
  const uint8_t* bytes = data.Take(length);
  if (bytes != nullptr) canvas.CopyToStart(bytes, length);
  return data;
}

}  // namespace bv
