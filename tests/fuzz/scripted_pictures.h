// The truth of a script: each frame's indices and palette, made from the
// script's changes alone, starting from the blank canvas and the all-zero
// palette that an animation starts from.
#pragma once

#include <cstdint>
#include <vector>

#include "animation_script.h"
#include "palette_chunks.h"

namespace flictruth {

using flicwriter::Palette;

struct Picture {
  Bytes indices;  // width x height
  Palette palette;
};

// Colours set in a frame whose palette goes out as COLOR_64 keep the top 6
// bits of each component, the nearest that subchunk can carry.
std::vector<Picture> ScriptedPictures(const AnimationScript& script);

// Bytes that look random, the same for the same seed.
Bytes Noise(uint32_t seed, size_t size);

}  // namespace flictruth
