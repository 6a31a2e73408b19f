// PNG files read back with stb_image, the decoder of the library bvhost
// writes them with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bvhosttest {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  uint32_t At(int x, int y) const {  // 0x00RRGGBB
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
};

struct IndexedPicture {
  bool indexed = false;  // colour type 3 with a PLTE chunk
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;
  std::vector<uint32_t> palette;  // 0x00RRGGBB, as many entries as PLTE holds
};

RgbPicture ReadRgbPng(const std::string& path);  // width 0 when it does not decode

// The colour indices themselves: the PNG is decoded as the greyscale image
// that carries the same rows.
IndexedPicture ReadIndexedPng(const std::string& path);

}  // namespace bvhosttest
