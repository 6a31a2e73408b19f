// One decoder per subchunk kind. Each receives a reader over the subchunk's
// data from its header's end to the end of the chunk body, reads what its
// counts ask for, stops quietly at the first limit it meets, and returns
// the reader as it ended, from which the walk tells whether the subchunk
// read past its own size.
#pragma once

#include "chunk_cursor.h"

namespace bv {

BodyReader DecodeColor256(BodyReader data, PaletteWriter palette);
BodyReader DecodeColor64(BodyReader data, PaletteWriter palette);
BodyReader DecodeDeltaFli(BodyReader data, CanvasWriter canvas);
BodyReader DecodeDeltaFlc(BodyReader data, CanvasWriter canvas);
void DecodeBlack(CanvasWriter canvas);
BodyReader DecodeByteRun(BodyReader data, CanvasWriter canvas);
BodyReader DecodeFliCopy(BodyReader data, uint32_t length, CanvasWriter canvas);

}  // namespace bv
