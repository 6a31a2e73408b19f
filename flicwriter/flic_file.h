// FLIC file structure: header, chunks and subchunks, with every size and
// count field overridable so that fixtures can also describe broken files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "bytes.h"

namespace flicwriter {

constexpr uint16_t kFliMagic = 0xAF11;
constexpr uint16_t kFlcMagic = 0xAF12;

constexpr uint16_t kFrameType = 0xF1FA;
constexpr uint16_t kPrefixType = 0xF100;

constexpr uint16_t kColor256 = 4;
constexpr uint16_t kDeltaFlc = 7;
constexpr uint16_t kColor64 = 11;
constexpr uint16_t kDeltaFli = 12;
constexpr uint16_t kBlack = 13;
constexpr uint16_t kByteRun = 15;
constexpr uint16_t kFliCopy = 16;

constexpr size_t kHeaderSize = 128;
constexpr size_t kChunkHeaderSize = 6;
constexpr size_t kFramePreambleSize = 10;

struct Subchunk {
  uint16_t type = 0;
  Bytes data;
  std::optional<int32_t> sizeField;  // default: 6 + data.size()

  Bytes Serialize() const;
};

// A chunk of the file. A frame chunk (type 0xF1FA) is built from its
// subchunks unless rawBody is set; any other type takes rawBody as its body.
struct Chunk {
  uint16_t type = kFrameType;
  std::vector<Subchunk> subchunks;
  std::optional<uint16_t> countField;  // default: subchunks.size()
  Bytes reserved = Bytes(8, 0);        // delay, reserved word, width, height
  Bytes trailing;                      // extra bytes after the subchunks
  std::optional<Bytes> rawBody;        // replaces the whole body when set
  std::optional<int32_t> sizeField;    // default: 6 + body size

  Bytes Body() const;
  Bytes Serialize() const;
};

Chunk Frame(std::vector<Subchunk> subchunks);
Chunk RawChunk(uint16_t type, Bytes body);
Chunk PrefixChunk(Bytes body = {});

// A chunk's bytes in a serialized file: [start, end).
struct ChunkPlace {
  size_t start = 0;
  size_t end = 0;
};

struct FlicFile {
  uint16_t magic = kFlcMagic;
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t depth = 8;
  uint16_t flags = 3;
  uint32_t speed = 40;  // ms per frame (FLC) or 1/70 s per frame (FLI)
  std::vector<Chunk> chunks;
  std::optional<uint16_t> frameCountField;  // default: chunks.size()
  std::optional<uint32_t> fileSizeField;    // default: the serialized size

  Bytes Serialize() const;
  // Where each chunk of `chunks` lies in the serialized file.
  std::vector<ChunkPlace> ChunkPlaces() const;
};

// The first `size` bytes of a serialized file, as a truncated file holds.
Bytes Truncate(Bytes file, size_t size);

}  // namespace flicwriter
