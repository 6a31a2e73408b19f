// Moves an animation on by one chunk: reads the chunk at the file position
// and applies a frame chunk's subchunks to the canvas and the palette.
#include "chunk_scan.h"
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

// How far the walk moves on from a subchunk with this header.
uint32_t Advance(uint32_t type, int32_t size) {
  if (type == flic::kBlack) return flic::kSubchunkHeaderSize;
  int32_t minimum = MinimumSize(type);
  return static_cast<uint32_t>(size <= minimum ? minimum : size);
}

bool ChangesPalette(uint32_t type) { return type == flic::kColor256 || type == flic::kColor64; }

// One subchunk as the walk meets it.
struct SubchunkAt {
  uint32_t index;
  uint32_t type;
  int32_t size;
  BodyReader data;  // from its header's end to the body's end; its own data end at the next header
};

// Decodes one subchunk and tells whether it read past its own data (or
// tried to read past the body), which makes it the last one of the frame.
bool Apply(const SubchunkAt& s, CanvasWriter canvas, PaletteWriter palette) {
  if (s.type == flic::kBlack) {
    DecodeBlack(canvas);
    return false;
  }
  if (s.size <= MinimumSize(s.type)) return false;
  BodyReader end = s.data;
  switch (s.type) {
    case flic::kColor256: end = DecodeColor256(s.data, palette); break;
    case flic::kColor64: end = DecodeColor64(s.data, palette); break;
    case flic::kDeltaFli: end = DecodeDeltaFli(s.data, canvas); break;
    case flic::kDeltaFlc: end = DecodeDeltaFlc(s.data, canvas); break;
    case flic::kByteRun: end = DecodeByteRun(s.data, canvas); break;
    case flic::kFliCopy:
      end = DecodeFliCopy(s.data, static_cast<uint32_t>(s.size) - flic::kSubchunkHeaderSize, canvas);
      break;
    default: return false;  // unknown kinds are passed over
  }
  return end.ReadPastOwn();
}

// Calls visit(subchunk) for each subchunk the walk reaches, in order, until
// visit returns false. Returns how many it visited.
template <typename Visit>
uint32_t ForEachSubchunk(BodyReader body, Visit visit) {
  uint32_t length = body.remaining();
  uint32_t count = body.Prefix(2).U16();
  uint32_t position = flic::kFramePreambleSize;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t left = length - position;
    if (left < flic::kSubchunkHeaderSize) return i;  // header would pass the body
    BodyReader data = body.From(position);
    int32_t size = data.S32();
    uint32_t type = data.U16();
    uint32_t advance = Advance(type, size);
    uint32_t own = (advance < left ? advance : left) - flic::kSubchunkHeaderSize;
    if (!visit(SubchunkAt{i, type, size, data.Owning(own)})) return i + 1;
    if (advance > left) return i + 1;  // the next header lies past the body
    position += advance;
  }
  return count;
}

// The index of the frame's last BLACK, or 0 when it holds none.
uint32_t LastBlack(BodyReader body) {
  uint32_t last = 0;
  ForEachSubchunk(body, [&last](const SubchunkAt& s) {
    if (s.type == flic::kBlack) last = s.index;
    return true;
  });
  return last;
}

// Draws the canvas subchunks from index `from` (a BLACK, or 0) up to the
// walk's end, `end` subchunks in.
void DrawFrom(BodyReader body, uint32_t from, uint32_t end, CanvasWriter canvas, PaletteWriter palette) {
  ForEachSubchunk(body, [&](const SubchunkAt& s) {
    if (s.index >= from && !ChangesPalette(s.type)) Apply(s, canvas, palette);
    return s.index + 1 < end;
  });
}

// Subchunks apply in order, and one that reads past its own data is the
// last. No subchunk reads the canvas, so whatever is drawn before the
// frame's last BLACK ends up zero: those subchunks and the earlier BLACKs
// are decoded onto a canvas that keeps nothing, which reads exactly what
// drawing them would and so tells whether the walk gets past them, and a
// frame costs one clear however many BLACKs it holds. When the walk ends
// before the last BLACK after all, what it passed over since the last BLACK
// it reached is drawn then; the palette subchunks were applied in the walk.
void WalkSubchunks(BodyReader body, CanvasWriter canvas, PaletteWriter palette) {
  uint32_t lastBlack = LastBlack(body);
  uint32_t blackReached = 0;
  uint32_t walked = ForEachSubchunk(body, [&](const SubchunkAt& s) {
    if (s.type == flic::kBlack) blackReached = s.index;
    bool passedOver = s.index < lastBlack && !ChangesPalette(s.type);
    return !Apply(s, passedOver ? canvas.Unwritten() : canvas, palette);
  });
  if (lastBlack > 0 && walked <= lastBlack) DrawFrom(body, blackReached, walked, canvas, palette);
}

// How many bytes the file holds from the body of the chunk at chunkStart on.
uint32_t InFileOfBody(const AnimHandle* anim) {
  uint64_t bodyStart = uint64_t{anim->chunkStart} + flic::kChunkHeaderSize;
  return bodyStart < anim->fileLength ? static_cast<uint32_t>(anim->fileLength - bodyStart) : 0;
}

// A chunk that passes the end of the file leaves chunkStart at the end.
void MoveToNextChunk(AnimHandle* anim, uint32_t size) {
  uint64_t next = uint64_t{anim->chunkStart} + size;
  anim->chunkStart = next > anim->fileLength ? anim->fileLength : static_cast<uint32_t>(next);
}

// Reads what the file holds of a body into a buffer of `held` bytes. The
// buffer is cleared first, so that what the host does not deliver reads as
// zeros whatever its read answers; the result is not used. A body the file
// holds only in part is the last chunk: its read ends at the end of the
// file, the zero pad follows its bytes, and the reader supplies the rest of
// its zeros without holding them.
void ReadBody(HostFile file, uint8_t* buffer, uint32_t held, uint32_t inFile) {
  FillBytes(buffer, 0, held);
  bvos_FRead(file, buffer, static_cast<Word>(inFile));
}

}  // namespace

void DecodeFrameChunk(AnimHandle* anim, uint8_t* canvas, PaletteEntry* palette) {
  int32_t size = ReadLong(anim->file);
  int32_t type = ReadWord(anim->file);
  if (size < static_cast<int32_t>(flic::kChunkHeaderSize)) return;  // never seek backwards
  uint32_t length = static_cast<uint32_t>(size) - flic::kChunkHeaderSize;
  uint32_t inFile = InFileOfBody(anim);
  uint32_t held = HeldOfBody(length, inFile);
  MoveToNextChunk(anim, static_cast<uint32_t>(size));
  bool decodable = type == static_cast<int32_t>(flic::kFrameChunkType) &&
                   length >= flic::kFramePreambleSize && held <= anim->chunkBufSize;
  if (!decodable) {
    bvos_Seek(anim->file, static_cast<Word>(length), dos::kFromCurrent);
    return;
  }
  ReadBody(anim->file, anim->chunkBuf, held, length < inFile ? length : inFile);
  WalkSubchunks(BodyReader(anim->chunkBuf, held, length),
                CanvasWriter(canvas, static_cast<uint32_t>(anim->width), static_cast<uint32_t>(anim->height)),
                PaletteWriter(palette));
}

}  // namespace bv
