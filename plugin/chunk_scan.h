// The open's walk over the chunks: where the animation starts, and how many
// of its chunks the file holds.
#pragma once

#include "anim_handle.h"
#include "flic_format.h"

namespace bv {

// The bytes of a body of `body` bytes that the chunk buffer holds when the
// file holds `inFile` of them: all of them, or of a cut body the file's
// bytes and flic::kZeroPad zeros after them (never more than the body).
inline uint32_t HeldOfBody(uint32_t body, uint32_t inFile) {
  if (body <= inFile) return body;
  return body - inFile < flic::kZeroPad ? body : inFile + flic::kZeroPad;
}

// Sets firstChunk: right after a prefix chunk (type 0xF100, size 6 or more)
// at byte 128, else byte 128. False when that prefix reaches past the end of
// the file (fileLength), so that no chunk of the animation lies in the file.
bool FindFirstChunk(AnimHandle* anim);

// Walks up to frameCount chunks from the file position, which is firstChunk,
// and returns how many the file holds; *largest gets the most bytes the
// chunk buffer must hold of one frame-chunk body among them: the file's
// bytes, and after those of a cut body flic::kZeroPad zeros. The walk stops at a chunk header
// that the file does not hold whole or whose size is below 6, and after a
// chunk that reaches past the end of the file: nothing inside its body is
// read as a header, wherever the host leaves the file after a seek there.
int32_t ScanChunks(AnimHandle* anim, uint32_t* largest);

}  // namespace bv
