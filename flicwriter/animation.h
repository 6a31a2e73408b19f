// Whole animations from index planes and palettes.
#pragma once

#include <vector>

#include "flic_file.h"
#include "palette_chunks.h"

namespace flicwriter {

struct Animation {
  int width = 0;
  int height = 0;
  std::vector<Bytes> frames;      // width x height indices each
  std::vector<Palette> palettes;  // palette of frame i; the last one holds on
  bool isFlc = true;
  uint32_t speed = 40;
};

// One frame chunk per frame: BYTE_RUN for the first, then DELTA_FLC (FLC) or
// DELTA_FLI (FLI) when the picture changes; the whole palette with the first
// frame and the changed entries whenever it changes, as COLOR_256 (FLC) or
// COLOR_64 (FLI). COLOR_64 keeps the top 6 bits of each component.
FlicFile EncodeAnimation(const Animation& animation);

}  // namespace flicwriter
