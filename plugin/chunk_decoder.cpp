// Moves an animation on by one chunk: reads the chunk at the file position
// and applies a frame chunk's subchunks to the canvas and the palette.
#include "flic_format.h"
#include "flic_readers.h"
#include "host_calls.h"
#include "plugin_api.h"
#include "subchunk_kinds.h"

namespace bv {
namespace {

// Sizes at or below which a subchunk applies nothing and advances by that much.
int32_t MinimumSize(uint32_t type) {
  switch (type) {
    case flic::kColor256:
    case flic::kColor64:
    case flic::kDeltaFlc:
      return 8;
    case flic::kDeltaFli:
      return 10;
    default:
      return 6;
  }
}

void Apply(uint32_t type, int32_t size, BodyReader data, CanvasWriter canvas, PaletteWriter palette) {
  switch (type) {
    case flic::kColor256: DecodeColor256(data, palette); break;
    case flic::kColor64: DecodeColor64(data, palette); break;
    case flic::kDeltaFli: DecodeDeltaFli(data, canvas); break;
    case flic::kDeltaFlc: DecodeDeltaFlc(data, canvas); break;
    case flic::kByteRun: DecodeByteRun(data, canvas); break;
    case flic::kFliCopy:
      DecodeFliCopy(data, static_cast<uint32_t>(size) - flic::kSubchunkHeaderSize, canvas);
      break;
    default: break;  // unknown kinds are passed over
  }
}

// Applies one subchunk and returns how far the walk moves on.
uint32_t ApplySubchunk(BodyReader header, BodyReader data, CanvasWriter canvas, PaletteWriter palette) {
  int32_t size = header.S32();
  uint32_t type = header.U16();
  if (type == flic::kBlack) {
    DecodeBlack(canvas);
    return flic::kSubchunkHeaderSize;
  }
  int32_t minimum = MinimumSize(type);
  if (size <= minimum) return static_cast<uint32_t>(minimum);
  Apply(type, size, data, canvas, palette);
  return static_cast<uint32_t>(size);
}

void WalkSubchunks(const uint8_t* body, uint32_t length, CanvasWriter canvas, PaletteWriter palette) {
  uint32_t count = BodyReader(body, length).U16();
  uint32_t position = flic::kFramePreambleSize;
  for (uint32_t i = 0; i < count; ++i) {
    if (position > length - flic::kSubchunkHeaderSize) return;  // header would pass the body
    const uint8_t* at = body + position;
    BodyReader header(at, flic::kSubchunkHeaderSize);
    BodyReader data(at + flic::kSubchunkHeaderSize, length - position - flic::kSubchunkHeaderSize);
    uint32_t advance = ApplySubchunk(header, data, canvas, palette);
    if (advance > length - position) return;  // the next header lies past the body
    position += advance;
  }
}

// Reads a body whole. The buffer is cleared first, so that what the file no
// longer holds reads as zeros whatever the host's read answers; the result
// is not used, and after a short read the file stands at its end.
void ReadBody(HostFile file, uint8_t* buffer, uint32_t length) {
  FillBytes(buffer, 0, length);
  bvos_FRead(file, buffer, static_cast<Word>(length));
}

}  // namespace

void DecodeFrameChunk(AnimHandle* anim, uint8_t* canvas, PaletteEntry* palette) {
  int32_t size = ReadLong(anim->file);
  int32_t type = ReadWord(anim->file);
  if (size < static_cast<int32_t>(flic::kChunkHeaderSize)) return;  // never seek backwards
  uint32_t length = static_cast<uint32_t>(size) - flic::kChunkHeaderSize;
  bool decodable = type == static_cast<int32_t>(flic::kFrameChunkType) &&
                   length >= flic::kFramePreambleSize && length <= anim->chunkBufSize;
  if (!decodable) {
    bvos_Seek(anim->file, static_cast<Word>(length), dos::kFromCurrent);
    return;
  }
  ReadBody(anim->file, anim->chunkBuf, length);
  WalkSubchunks(anim->chunkBuf, length,
                CanvasWriter(canvas, static_cast<uint32_t>(anim->width), static_cast<uint32_t>(anim->height)),
                PaletteWriter(palette));
}

}  // namespace bv
