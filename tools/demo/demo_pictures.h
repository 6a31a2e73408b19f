// The demo's pictures and palettes: colour index planes and colour ramps.
#pragma once

#include "flicwriter.h"

namespace demo {

constexpr int kWidth = 160;
constexpr int kHeight = 100;

// Indices 1 to 192 form a cycling ramp, 193 to 224 shade the ball; 0 stays
// black so that a BLACK subchunk shows black.
constexpr int kRampFirst = 1;
constexpr int kRampLength = 192;
constexpr int kBallFirst = 193;
constexpr int kBallShades = 32;

flicwriter::Bytes PlasmaPicture();
flicwriter::Bytes SpiralPicture();

// The picture with the ball drawn at frame t's place.
flicwriter::Bytes WithBall(flicwriter::Bytes picture, int t);

// Scene 0 or 1's palette with its ramp turned on by `shift` entries. Every
// component is a multiple of 4, so COLOR_64 carries it without loss.
flicwriter::Palette CyclingPalette(int scene, int shift);

}  // namespace demo
