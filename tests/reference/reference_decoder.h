// A plain decoder of FLIC files that the tests judge the plug-in against: the
// frame rules as the project has settled them, written to be read, not to be
// fast. It shares no code with the plug-in. Frame i is the picture after
// chunks 0 to i have been applied in order to an all-zero canvas and palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "file_layout.h"
#include "picture.h"

namespace flicref {

struct ReferenceFrame {
  std::vector<uint8_t> indices;   // width x height
  std::vector<uint32_t> palette;  // 256 entries, 0x00RRGGBB

  // The frame as 32-bit colours.
  std::vector<uint32_t> Colours() const;
  bool operator==(const ReferenceFrame& other) const {
    return indices == other.indices && palette == other.palette;
  }
};

// Decodes a file's frames in order, one chunk per step.
class ReferenceDecoder {
 public:
  explicit ReferenceDecoder(std::vector<uint8_t> file);

  bool opens() const { return layout_.opens; }
  uint32_t width() const { return layout_.width; }
  uint32_t height() const { return layout_.height; }
  uint32_t frameCount() const { return static_cast<uint32_t>(layout_.chunks.size()); }

  // The next frame; only while frames remain.
  const Picture& Next();

 private:
  std::vector<uint8_t> file_;
  FileLayout layout_;
  Picture picture_;
  size_t next_ = 0;
};

// The first `limit` frames of a file (all of them by default); none when it
// does not open.
std::vector<ReferenceFrame> DecodeFrames(const std::vector<uint8_t>& file, size_t limit = SIZE_MAX);

}  // namespace flicref
