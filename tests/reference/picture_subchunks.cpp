// BLACK, BYTE_RUN and FLI_COPY: subchunks that rewrite the picture from its
// start.
#include "subchunk_decoders.h"

namespace flicref {
namespace {

// One BYTE_RUN line record: a byte of no meaning, then runs until the column
// reaches the width. A run is a signed count byte (within the own data),
// then one byte to repeat count times (0..127; may be read past the own
// data) or 256 - count bytes to copy (128..255; within the own data). Runs
// go on into the next row. A run that cannot be read ends the line.
//
// Past the end of the file there are only zeros: runs of 0 bytes that
// write nothing and never fill the line, up to the end of the own data and
// on past it. Nothing the subchunk or any later one of the frame could
// draw is left (the headers there are zeros too), so the reading ends as at
// the body's end.
void DecodeLine(BodyReader& data, Picture& picture, uint64_t line) {
  data.Byte();
  uint64_t column = 0;
  while (column < picture.width) {
    if (!data.OwnHolds(1)) return;
    if (data.AtZerosPastFile()) return data.GiveUp();
    uint8_t countByte = data.Byte();
    if (countByte < 128) {
      uint8_t value = data.Byte();
      if (data.Failed()) return;
      for (uint32_t i = 0; i < countByte; ++i) picture.Put(line, column++, value);
    } else {
      if (!data.OwnHolds(256u - countByte)) return;
      for (uint32_t i = 0; i < 256u - countByte; ++i) picture.Put(line, column++, data.Byte());
    }
  }
}

}  // namespace

void DecodeBlack(Picture& picture) { picture.Clear(); }

// One record per line of the canvas, from line 0 down.
void DecodeByteRun(BodyReader& data, Picture& picture) {
  for (uint64_t line = 0; line < picture.height && !data.Failed(); ++line) DecodeLine(data, picture, line);
}

// The subchunk's size - 6 bytes go to the canvas from its first byte on,
// as far as the canvas reaches, or, when the body ends before them, none:
// the read fails.
void DecodeFliCopy(BodyReader& data, Picture& picture, uint64_t length) {
  if (!data.OwnHolds(length)) return data.Skip(length);
  uint64_t copied = length < picture.pixels.size() ? length : picture.pixels.size();
  for (uint64_t i = 0; i < copied; ++i) picture.Put(0, i, data.Byte());
  data.Skip(length - copied);
}

}  // namespace flicref
