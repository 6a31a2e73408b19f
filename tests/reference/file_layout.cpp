// The file header (magic at byte 4, frame count, width and height), the
// optional prefix chunk and the walk over the chunks by their sizes.
#include "file_layout.h"

namespace flicref {
namespace {

constexpr uint64_t kFirstChunk = 128;
constexpr uint64_t kChunkHeader = 6;
constexpr uint64_t kHeaderFieldsEnd = 20;  // magic, frames, width, height, depth, flags, speed
constexpr uint16_t kPrefixType = 0xF100;

uint32_t Word(const std::vector<uint8_t>& file, uint64_t at) { return file[at] | file[at + 1] << 8; }

int32_t Long(const std::vector<uint8_t>& file, uint64_t at) {
  return static_cast<int32_t>(Word(file, at) | Word(file, at + 2) << 16);
}

bool HeaderAt(const std::vector<uint8_t>& file, uint64_t at) {
  return at <= file.size() && file.size() - at >= kChunkHeader;
}

// Where chunk 0 lies: right after a prefix chunk (type 0xF100, size 6 or
// more) at byte 128, else at byte 128. 0 when that prefix passes the end.
uint64_t FirstChunk(const std::vector<uint8_t>& file) {
  if (!HeaderAt(file, kFirstChunk)) return kFirstChunk;
  int32_t size = Long(file, kFirstChunk);
  if (size < 6 || Word(file, kFirstChunk + 4) != kPrefixType) return kFirstChunk;
  if (static_cast<uint64_t>(size) > file.size() - kFirstChunk) return 0;
  return kFirstChunk + static_cast<uint64_t>(size);
}

// Up to `frames` chunks from `offset`: the walk ends at a header the file
// does not hold whole or whose size is below 6, and after a chunk that
// reaches past the end of the file.
std::vector<ChunkAt> Chunks(const std::vector<uint8_t>& file, uint64_t offset, uint32_t frames) {
  std::vector<ChunkAt> chunks;
  while (chunks.size() < frames && HeaderAt(file, offset)) {
    int32_t size = Long(file, offset);
    if (size < 6) break;
    chunks.push_back(ChunkAt{offset, static_cast<uint32_t>(size), static_cast<uint16_t>(Word(file, offset + 4))});
    offset += static_cast<uint64_t>(size);
    if (offset > file.size()) break;
  }
  return chunks;
}

}  // namespace

FileLayout ReadLayout(const std::vector<uint8_t>& file) {
  FileLayout layout;
  if (file.size() < kHeaderFieldsEnd) return layout;
  uint32_t magic = Word(file, 4);
  if (magic != 0xAF11 && magic != 0xAF12) return layout;
  uint32_t frames = Word(file, 6);
  layout.width = Word(file, 8);
  layout.height = Word(file, 10);
  if (layout.width == 0 || layout.height == 0) return layout;
  layout.opens = true;
  if (frames == 0) return layout;  // opens with no frames; no chunk is read
  uint64_t first = FirstChunk(file);
  if (first != 0) layout.chunks = Chunks(file, first, frames);
  layout.opens = !layout.chunks.empty();
  return layout;
}

}  // namespace flicref
