// Which chunks of a FLIC file make up its frames, and whether it opens at
// all, by the rules the plug-in settled for real files: a prefix chunk at
// byte 128 is no frame, and a file cut short plays the chunks it holds.
#pragma once

#include <cstdint>
#include <vector>

namespace flicref {

struct ChunkAt {
  uint64_t offset;
  uint32_t size;  // 6 or more
  uint16_t type;
};

struct FileLayout {
  bool opens = false;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<ChunkAt> chunks;  // one per frame
};

FileLayout ReadLayout(const std::vector<uint8_t>& file);

}  // namespace flicref
