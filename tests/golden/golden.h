// Per-frame hashes of an independent decoder's output, as written by
// make-golden: "<frame> <index hash> <palette hash or ->" per line, '#'
// starting a comment line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

inline uint64_t Fnv1a64(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint64_t hash = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Hash of 256 palette entries (0x00RRGGBB) as little-endian 32-bit words.
inline uint64_t PaletteHash(const uint32_t* entries) {
  uint8_t bytes[256 * 4];
  for (int i = 0; i < 256; ++i) {
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<uint8_t>(entries[i] >> (8 * b));
  }
  return Fnv1a64(bytes, sizeof bytes);
}

struct GoldenFrame {
  int frame = 0;
  uint64_t indexHash = 0;
  std::optional<uint64_t> paletteHash;  // absent where not comparable
};

// The frames of a golden file; empty when the file cannot be read.
inline std::vector<GoldenFrame> LoadGolden(const std::string& path) {
  std::vector<GoldenFrame> frames;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string indexHex, paletteHex;
    GoldenFrame frame;
    if (!(fields >> frame.frame >> indexHex >> paletteHex)) continue;
    frame.indexHash = std::stoull(indexHex, nullptr, 16);
    if (paletteHex != "-") frame.paletteHash = std::stoull(paletteHex, nullptr, 16);
    frames.push_back(frame);
  }
  return frames;
}

// The hash of the decoded file's bytes, from its "# source-fnv1a64 <hex>"
// line, so a test can tell that a regenerated file is the one decoded.
inline std::optional<uint64_t> SourceHash(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  const std::string key = "# source-fnv1a64 ";
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) == 0) return std::stoull(line.substr(key.size()), nullptr, 16);
  }
  return std::nullopt;
}

}  // namespace golden
