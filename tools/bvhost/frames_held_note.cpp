#include "frames_held_note.h"

#include <cstdio>

#include "stated_header.h"

namespace bvhost {
namespace {

// The chunks the file holds, counted as the plug-in counts them but with
// 64-bit offsets: after the prefix chunk, each whose header is whole, up to
// the stated count; one cut short by the end of the file is the last.
uint32_t ChunksHeld(const std::string& path, const StatedHeader& header) {
  uint64_t at = StatedHeader::kSize;
  ChunkHeader prefix = ChunkHeader::Read(path, at);
  if (prefix.isPrefix()) at += static_cast<uint64_t>(prefix.size);
  uint32_t held = 0;
  for (; held < header.frames; ++held) {
    ChunkHeader chunk = ChunkHeader::Read(path, at);
    if (!chunk.whole() || chunk.size < static_cast<int64_t>(kChunkHeaderSize)) break;
    at += static_cast<uint64_t>(chunk.size);
    if (at > header.fileSize) return held + 1;
  }
  return held;
}

}  // namespace

void NoteFramesHeld(const std::string& path, int32_t opened) {
  StatedHeader header = StatedHeader::Read(path);
  if (header.frames == static_cast<uint32_t>(opened)) return;
  uint32_t held = header.fileSize > kLastPosition + 1 ? ChunksHeld(path, header) : 0;
  if (held > static_cast<uint32_t>(opened)) {
    std::fprintf(stderr,
                 "bvhost: note: the header says %u frames; the file holds %u, but the host's 32-bit file offsets "
                 "reach only the first %d, those that start within its first 2 GiB\n",
                 header.frames, held, opened);
  } else {
    std::fprintf(stderr, "bvhost: note: the header says %u frames; the file holds %d\n", header.frames, opened);
  }
}

}  // namespace bvhost
