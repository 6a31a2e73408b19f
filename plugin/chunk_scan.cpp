// Chunks are framed by the file's length as the open found it: a seek goes
// only to a chunk that starts within the file, so its result and where a
// failed one leaves the file never matter. The end of the file also shows as
// FGetC's -1 inside a chunk header. A host that answers 0 there instead, and
// lets the length search find no end, has the walk read zeros past the end:
// at most one more chunk, never a frame chunk, and then a size of 0 stops it.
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

bool HeaderInFile(const AnimHandle* anim, uint32_t start) {
  return start <= anim->fileLength && anim->fileLength - start >= flic::kChunkHeaderSize;
}

// Whether a chunk of this size at start ends within the file; start is at
// most the length.
bool EndsInFile(const AnimHandle* anim, uint32_t start, uint32_t size) { return size <= anim->fileLength - start; }

// The bytes of the body that the chunk buffer holds; the header is in the file.
uint32_t BodyHeld(const AnimHandle* anim, uint32_t start, uint32_t size) {
  return HeldOfBody(size - flic::kChunkHeaderSize, anim->fileLength - start - flic::kChunkHeaderSize);
}

}  // namespace

bool FindFirstChunk(AnimHandle* anim) {
  anim->firstChunk = flic::kFirstChunkOffset;
  if (anim->frameCount == 0) return true;  // no chunk header is read
  if (!HeaderInFile(anim, flic::kFirstChunkOffset)) return true;
  bvos_Seek(anim->file, flic::kFirstChunkOffset, dos::kFromStart);
  ChunkHeader header;
  if (!ReadChunkHeader(anim->file, &header) || header.type != flic::kPrefixChunkType) return true;
  if (!EndsInFile(anim, flic::kFirstChunkOffset, header.size)) return false;
  anim->firstChunk = static_cast<int32_t>(flic::kFirstChunkOffset + header.size);
  return true;
}

int32_t ScanChunks(AnimHandle* anim, uint32_t* largest) {
  *largest = 0;
  uint32_t position = static_cast<uint32_t>(anim->firstChunk);
  for (int32_t i = 0; i < anim->frameCount; ++i) {
    ChunkHeader header;
    if (!HeaderInFile(anim, position) || !ReadChunkHeader(anim->file, &header)) return i;
    uint32_t held = BodyHeld(anim, position, header.size);
    if (header.type == flic::kFrameChunkType && held > *largest) *largest = held;
    // Its body is cut short by the end of the file: it is the last chunk.
    if (!EndsInFile(anim, position, header.size)) return i + 1;
    position += header.size;
    bvos_Seek(anim->file, static_cast<Word>(header.size - flic::kChunkHeaderSize), dos::kFromCurrent);
  }
  return anim->frameCount;
}

}  // namespace bv
