// The open's walk over the chunks: where the animation starts, and how many
// of its chunks the file holds.
#pragma once

#include "anim_handle.h"

namespace bv {

// Sets firstChunk: right after a prefix chunk (type 0xF100, size 6 or more)
// at byte 128, else byte 128. False when that prefix reaches past the end of
// the file (fileLength), so that no chunk of the animation lies in the file.
bool FindFirstChunk(AnimHandle* anim);

// Walks up to frameCount chunks from the file position, which is firstChunk,
// and returns how many the file holds; *largest gets the most bytes the file
// holds of one frame-chunk body among them. The walk stops at a chunk header
// that the file does not hold whole or whose size is below 6, and after a
// chunk that reaches past the end of the file: nothing inside its body is
// read as a header, wherever the host leaves the file after a seek there.
int32_t ScanChunks(AnimHandle* anim, uint32_t* largest);

}  // namespace bv
