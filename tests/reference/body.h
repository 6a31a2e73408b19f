// A frame chunk's body as the reference decoder sees it: `length` bytes from
// `start` in the file. Bytes past the end of the file read as zeros, so a
// body the end of the file cuts keeps its length.
#pragma once

#include <cstdint>
#include <vector>

namespace flicref {

struct Body {
  const std::vector<uint8_t>* file;
  uint64_t start;
  uint64_t length;

  uint8_t At(uint64_t offset) const {
    uint64_t at = start + offset;
    return at < file->size() ? (*file)[at] : 0;
  }
  // Whether the byte at this offset lies past the file's last byte.
  bool PastFile(uint64_t offset) const { return start + offset >= file->size(); }
};

}  // namespace flicref
