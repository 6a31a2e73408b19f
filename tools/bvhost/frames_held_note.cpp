#include "frames_held_note.h"

#include <cstdio>
#include <fstream>

#include "stated_header.h"

namespace bvhost {
namespace {

constexpr uint64_t kChunkHeaderSize = 6;
constexpr uint32_t kPrefixChunkType = 0xF100;
// The last position the host's 32-bit file offsets name.
constexpr uint64_t kLastPosition = 0x7FFFFFFF;

struct Chunk {
  bool whole = false;  // its 6-byte header is in the file and gives a size of 6 or more
  uint64_t size = 0;
  uint32_t type = 0;
};

Chunk ReadChunk(std::ifstream& in, uint64_t at) {
  unsigned char b[kChunkHeaderSize] = {};
  in.clear();
  in.seekg(static_cast<std::streamoff>(at));
  Chunk chunk;
  if (!in.read(reinterpret_cast<char*>(b), kChunkHeaderSize)) return chunk;
  int32_t size = static_cast<int32_t>(static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16) |
                                      static_cast<uint32_t>(b[3]) << 24);
  chunk.whole = size >= static_cast<int32_t>(kChunkHeaderSize);
  chunk.size = chunk.whole ? static_cast<uint64_t>(size) : 0;
  chunk.type = static_cast<uint32_t>(b[4] | b[5] << 8);
  return chunk;
}

// The chunks the file holds, counted as the plug-in counts them but with
// 64-bit offsets: after the prefix chunk, each whose header is whole, up to
// the stated count; one cut short by the end of the file is the last.
uint32_t ChunksHeld(const std::string& path, const StatedHeader& header) {
  std::ifstream in(path, std::ios::binary);
  uint64_t at = StatedHeader::kSize;
  Chunk prefix = ReadChunk(in, at);
  if (prefix.whole && prefix.type == kPrefixChunkType) at += prefix.size;
  uint32_t held = 0;
  while (held < header.frames) {
    Chunk chunk = ReadChunk(in, at);
    if (!chunk.whole) break;
    ++held;
    at += chunk.size;
    if (at > header.fileSize) break;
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
