#include "refusal_reason.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace bvhost {
namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kChunkHeaderSize = 6;
constexpr uint32_t kFliMagic = 0xAF11;
constexpr uint32_t kFlcMagic = 0xAF12;

// The file's first bytes and its size; chunk headers are read as needed.
struct FlicBytes {
  std::ifstream in;
  std::vector<uint8_t> header;
  uint64_t size = 0;

  explicit FlicBytes(const std::string& path) : in(path, std::ios::binary), header(kHeaderSize) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) size = static_cast<uint64_t>(info.st_size);
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    header.resize(static_cast<size_t>(in.gcount()));
    if (size < header.size()) size = header.size();
  }

  uint32_t ChunkSize(uint64_t at) {
    uint8_t bytes[4] = {};
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    in.read(reinterpret_cast<char*>(bytes), 4);
    return static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) | static_cast<uint32_t>(bytes[3]) << 24;
  }
};

uint32_t Little(const std::vector<uint8_t>& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<size_t>(i)];
  return value;
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

// The first chunk of the header's frame count whose framing does not fit the
// file; empty when every one fits.
std::string ChunkProblem(FlicBytes& file) {
  uint32_t frames = Little(file.header, 6, 2);
  uint64_t at = kHeaderSize;
  for (uint32_t i = 0; i < frames; ++i) {
    std::string chunk = "frame chunk " + std::to_string(i + 1) + " of " + std::to_string(frames) + " (at byte " +
                        std::to_string(at) + ")";
    uint64_t left = file.size - at;
    if (left == 0) return "the file ends before " + chunk;
    if (left < kChunkHeaderSize) return chunk + " is cut short inside its 6-byte header";
    uint32_t size = file.ChunkSize(at);
    if (size < kChunkHeaderSize) {
      return chunk + " gives its size as " + std::to_string(size) + ", less than its own 6-byte header";
    }
    if (size > left) {
      return chunk + " is cut short: its size is " + std::to_string(size) + " bytes, the file holds " +
             std::to_string(left) + " of them";
    }
    at += size;
  }
  return std::string();
}

}  // namespace

std::string RefusalReason(const std::string& path) {
  FlicBytes file(path);
  const std::vector<uint8_t>& bytes = file.header;
  if (bytes.size() < 6) {
    return path + " is not a FLIC file: it holds only " + std::to_string(bytes.size()) + " bytes";
  }
  uint32_t magic = Little(bytes, 4, 2);
  if (magic != kFliMagic && magic != kFlcMagic) {
    return path + " is not a FLIC file: bytes 4 and 5 hold " + Hex(magic) + ", where FLI files have " +
           Hex(kFliMagic) + " and FLC files " + Hex(kFlcMagic);
  }
  if (bytes.size() < kHeaderSize) {
    return path + " is damaged: the header is cut short, " + std::to_string(bytes.size()) + " of its 128 bytes";
  }
  std::string problem = ChunkProblem(file);
  if (!problem.empty()) return path + " is damaged: " + problem;
  return "the plug-in refuses " + path + ", although its header and frame chunks fit the file";
}

}  // namespace bvhost
