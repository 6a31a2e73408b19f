/*
 * Decodes little-endian header fields straight from disk, opening the file afresh on each call so
 * no state is shared. No error is returned: a missing or short file shows only as fewer bytes held
 * and zero fields, which whole() and fieldsWhole() reveal.
 */
#include "stated_header.h"

#include <sys/stat.h>

#include <fstream>

namespace bvhost {
namespace {

// With 9 bytes held, the field at 8 needs 10 and reads as 0, not as half a value.
uint32_t Little16(const std::vector<uint8_t>& bytes, size_t at) {
  if (bytes.size() < at + 2) return 0;
  return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

ChunkHeader ChunkHeader::Read(const std::string& path, uint64_t at) {
  ChunkHeader header;
  header.at = at;
  uint8_t b[kChunkHeaderSize] = {};
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(at));
  in.read(reinterpret_cast<char*>(b), kChunkHeaderSize);
  header.held = in ? static_cast<int>(kChunkHeaderSize) : static_cast<int>(in.gcount());
  // The top byte is shifted unsigned to avoid signed overflow; FF FF FF FF becomes -1.
  header.size = static_cast<int32_t>(static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16) |
                                     static_cast<uint32_t>(b[3]) << 24);
  header.type = static_cast<uint32_t>(b[4] | b[5] << 8);
  return header;
}

StatedHeader StatedHeader::Read(const std::string& path) {
  StatedHeader header;
  std::ifstream in(path, std::ios::binary);
  header.bytes.resize(kSize);
  in.read(reinterpret_cast<char*>(header.bytes.data()), static_cast<std::streamsize>(kSize));
  // Drops the zero padding a short read leaves, so the size counts real bytes.
  header.bytes.resize(static_cast<size_t>(in.gcount()));
  struct stat info;
  if (stat(path.c_str(), &info) == 0) header.fileSize = static_cast<uint64_t>(info.st_size);
  if (header.fileSize < header.bytes.size()) header.fileSize = header.bytes.size();
  header.magic = Little16(header.bytes, 4);
  header.frames = Little16(header.bytes, 6);
  header.width = Little16(header.bytes, 8);
  header.height = Little16(header.bytes, 10);
  return header;
}

}  // namespace bvhost
