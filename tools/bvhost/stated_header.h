// What a file's FLIC header states, read apart from the plug-in: the fields
// the plug-in reads from bytes 4 to 19, and how many bytes the file holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bvhost {

constexpr uint32_t kChunkHeaderSize = 6;
constexpr uint32_t kPrefixChunkType = 0xF100;
// The last position the host's 32-bit file offsets name; a chunk reaching
// beyond it lies past the end of any file the plug-in reads.
constexpr uint64_t kLastPosition = 0x7FFFFFFF;

// A chunk header as the plug-in reads it: `held` of its 6 bytes are in the
// file, the size is a signed 32-bit value.
struct ChunkHeader {
  uint64_t at = 0;
  int held = 0;
  int64_t size = 0;
  uint32_t type = 0;

  static ChunkHeader Read(const std::string& path, uint64_t at);
  bool whole() const { return held == static_cast<int>(kChunkHeaderSize); }
  // The prefix chunk at byte 128 the plug-in passes over.
  bool isPrefix() const { return whole() && type == kPrefixChunkType && size >= kChunkHeaderSize; }
};

struct StatedHeader {
  std::vector<uint8_t> bytes;  // the first up to 128 bytes
  uint64_t fileSize = 0;
  uint32_t magic = 0, frames = 0, width = 0, height = 0;

  // Reads at most 128 bytes; fields the file does not hold whole stay 0.
  static StatedHeader Read(const std::string& path);
  // Whether the file holds every field the plug-in reads (through byte 19).
  bool fieldsWhole() const { return bytes.size() >= kFieldsEnd; }

  static constexpr size_t kSize = 128;
  static constexpr size_t kFieldsEnd = 20;
};

}  // namespace bvhost
