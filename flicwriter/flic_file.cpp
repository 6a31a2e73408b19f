/*
 * Lays out a FLIC file as bytes, from the inside out: subchunks go into a chunk's body, chunks
 * follow the file header. Each size stands ahead of the data it measures, so the inner bytes are
 * built first. An override changes only the number written, never the data, which is how a file
 * can contradict itself.
 */
#include "flic_file.h"

#include <utility>

namespace flicwriter {

Bytes Subchunk::Serialize() const {
  Bytes out;
  // The size counts its own header, so an empty subchunk says 6.
  PutU32(out, static_cast<uint32_t>(
                  sizeField.value_or(static_cast<int32_t>(kChunkHeaderSize + data.size()))));
  PutU16(out, type);
  Append(out, data);
  return out;
}

Bytes Chunk::Body() const {
  // rawBody wins over the count, reserved bytes, subchunks and trailing bytes, which are then
  // ignored.
  if (rawBody) return *rawBody;
  Bytes body;
  PutU16(body, countField.value_or(static_cast<uint16_t>(subchunks.size())));
  Append(body, reserved);
  for (const Subchunk& sub : subchunks) Append(body, sub.Serialize());
  Append(body, trailing);
  return body;
}

Bytes Chunk::Serialize() const {
  Bytes body = Body();
  Bytes out;
  PutU32(out, static_cast<uint32_t>(
                  sizeField.value_or(static_cast<int32_t>(kChunkHeaderSize + body.size()))));
  PutU16(out, type);
  Append(out, body);
  return out;
}

Chunk Frame(std::vector<Subchunk> subchunks) {
  Chunk chunk;
  chunk.subchunks = std::move(subchunks);
  return chunk;
}

Chunk RawChunk(uint16_t type, Bytes body) {
  Chunk chunk;
  chunk.type = type;
  chunk.rawBody = std::move(body);
  return chunk;
}

Chunk PrefixChunk(Bytes body) { return RawChunk(kPrefixType, std::move(body)); }

Bytes FlicFile::Serialize() const {
  Bytes chunkBytes;
  for (const Chunk& chunk : chunks) Append(chunkBytes, chunk.Serialize());

  Bytes out;
  PutU32(out, fileSizeField.value_or(static_cast<uint32_t>(kHeaderSize + chunkBytes.size())));
  PutU16(out, magic);
  PutU16(out, frameCountField.value_or(static_cast<uint16_t>(chunks.size())));
  PutU16(out, width);
  PutU16(out, height);
  PutU16(out, depth);
  PutU16(out, flags);
  PutU32(out, speed);
  // The fields above fill 20 bytes; zeros pad the header to 128, where the first chunk starts.
  out.resize(kHeaderSize, 0);
  Append(out, chunkBytes);
  return out;
}

std::vector<ChunkPlace> FlicFile::ChunkPlaces() const {
  std::vector<ChunkPlace> places;
  size_t position = kHeaderSize;
  for (const Chunk& chunk : chunks) {
    // Uses the real body length, not sizeField, so places stay right for a chunk that claims a
    // false size.
    size_t end = position + kChunkHeaderSize + chunk.Body().size();
    places.push_back(ChunkPlace{position, end});
    position = end;
  }
  return places;
}

Bytes Truncate(Bytes file, size_t size) {
  // Only ever shortens; a larger size returns the file whole.
  if (size < file.size()) file.resize(size);
  return file;
}

}  // namespace flicwriter
