// The canvas and the palette that the reference decoder draws into. Every
// write is checked here: a canvas position is line x width + column with no
// clipping to the line (a column past the row lies in the next row), and a
// position at or past the canvas's end is not written; a palette index of
// 256 or more is not written either.
#pragma once

#include <cstdint>
#include <vector>

namespace flicref {

struct Picture {
  Picture(uint32_t width, uint32_t height)
      : width(width), height(height), pixels(uint64_t{width} * height, 0), palette(256, 0) {}

  void Put(uint64_t line, uint64_t column, uint8_t value) {
    uint64_t at = line * width + column;
    if (line < height && at < pixels.size()) pixels[at] = value;
  }

  // False, and nothing written, at index 256 or beyond.
  bool SetColour(uint64_t index, uint32_t value) {
    if (index >= palette.size()) return false;
    palette[index] = value;
    return true;
  }

  void Clear() { pixels.assign(pixels.size(), 0); }

  uint32_t width;
  uint32_t height;
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
};

}  // namespace flicref
