// The end of the file shows only as FGetC's -1 inside a chunk header; seek
// results are never used. A host that answers 0 there instead has the walk
// read zeros past the end: at most one more chunk, never a frame chunk, and
// then a size of 0 stops it.
#include "chunk_scan.h"

#include "flic_format.h"
#include "flic_readers.h"
#include "host_calls.h"

namespace bv {
namespace {

struct ChunkHeader {
  uint32_t size;  // 6 or more
  uint32_t type;
};

// False when the file ends inside the header or its size is below 6.
bool ReadChunkHeader(HostFile file, ChunkHeader* header) {
  CheckedReader in = {file, false};
  int32_t size = static_cast<int32_t>(in.Long32());
  header->type = in.Word16();
  if (in.atEnd || size < static_cast<int32_t>(flic::kChunkHeaderSize)) return false;
  header->size = static_cast<uint32_t>(size);
  return true;
}

// Whether the chunk after one of this size at start can still be sought.
bool NextChunkInReach(uint32_t start, uint32_t size) { return size <= flic::kLastPosition - start; }

}  // namespace

bool FindFirstChunk(AnimHandle* anim) {
  anim->firstChunk = flic::kFirstChunkOffset;
  if (anim->frameCount == 0) return true;  // no chunk header is read
  bvos_Seek(anim->file, flic::kFirstChunkOffset, dos::kFromStart);
  ChunkHeader header;
  if (!ReadChunkHeader(anim->file, &header) || header.type != flic::kPrefixChunkType) return true;
  if (!NextChunkInReach(flic::kFirstChunkOffset, header.size)) return false;
  anim->firstChunk = static_cast<int32_t>(flic::kFirstChunkOffset + header.size);
  return true;
}

int32_t ScanChunks(AnimHandle* anim, uint32_t* largest) {
  *largest = 0;
  uint32_t position = static_cast<uint32_t>(anim->firstChunk);
  for (int32_t i = 0; i < anim->frameCount; ++i) {
    ChunkHeader header;
    if (!ReadChunkHeader(anim->file, &header)) return i;
    uint32_t body = header.size - flic::kChunkHeaderSize;
    if (header.type == flic::kFrameChunkType && body > *largest) *largest = body;
    // Its body is cut short by the end of any file: it is the last chunk.
    if (!NextChunkInReach(position, header.size)) return i + 1;
    position += header.size;
    bvos_Seek(anim->file, static_cast<Word>(body), dos::kFromCurrent);
  }
  return anim->frameCount;
}

}  // namespace bv
