// One decoder per subchunk kind. Each receives a reader over the subchunk's
// own data (ending where its size says, or at the end of the chunk body when
// that comes first) and stops quietly at the first limit it meets.
#pragma once

#include "chunk_cursor.h"

namespace bv {

void DecodeColor256(BodyReader data, PaletteWriter palette);
void DecodeColor64(BodyReader data, PaletteWriter palette);
void DecodeDeltaFli(BodyReader data, CanvasWriter canvas);
void DecodeDeltaFlc(BodyReader data, CanvasWriter canvas);
void DecodeBlack(CanvasWriter canvas);
void DecodeByteRun(BodyReader data, CanvasWriter canvas);
void DecodeFliCopy(BodyReader data, uint32_t length, CanvasWriter canvas);

}  // namespace bv
