// One function per subchunk kind. Each reads its data through the reader
// (positioned after the subchunk's header) and draws into the picture; the
// walk then asks the reader whether the subchunk read past its own data.
#pragma once

#include <cstdint>

#include "body_reader.h"
#include "picture.h"

namespace flicref {

void DecodeColor256(BodyReader& data, Picture& picture);
void DecodeColor64(BodyReader& data, Picture& picture);
void DecodeDeltaFli(BodyReader& data, Picture& picture);
void DecodeDeltaFlc(BodyReader& data, Picture& picture);
void DecodeBlack(Picture& picture);
void DecodeByteRun(BodyReader& data, Picture& picture);
void DecodeFliCopy(BodyReader& data, Picture& picture, uint64_t length);

}  // namespace flicref
