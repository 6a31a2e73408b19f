/*
 * Builds an animation as index planes with a palette for each frame, from integer arithmetic
 * alone, so the same arguments give the same pictures. The backdrop is drawn once and copied for
 * each frame, then the shapes are drawn over the copy at positions computed from the frame number.
 * The water stripe moves only through the palette: its indices stay put while their colours
 * rotate.
 */
#include "moving_scene.h"

#include <cstdint>

namespace flicbench {
namespace {

using flicwriter::Bytes;
using flicwriter::Palette;

constexpr int kBackdropColours = 64;  // indices 0..63
constexpr int kCycleFirst = 64;       // indices 64..95 rotate each frame
constexpr int kCycleLength = 32;
constexpr int kShapeColour = 128;     // one index per shape from here

struct Shape {
  int x, y, size, dx, dy;
  bool round;
};

void Backdrop(Bytes& plane, int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      plane[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(((x / 16) + (y / 8)) % kBackdropColours);
    }
  }
  // A band of cycling colours across the lower part: a "water" stripe.
  for (int y = height * 3 / 4; y < height * 3 / 4 + height / 10; ++y) {
    for (int x = 0; x < width; ++x) {
      plane[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(kCycleFirst + (x / 4) % kCycleLength);
    }
  }
}

// Bounces off the edges; the position after `frame` steps.
int Bounce(int start, int speed, int frame, int range) {
  int period = 2 * range;
  // The second modulo makes a negative product usable: start 0, speed -4, frame 1 and range 10
  // give -4, then 16, and 20 - 16 = 4. The range must be above 0, or this divides by zero.
  int p = ((start + speed * frame) % period + period) % period;
  return p < range ? p : period - p;
}

void DrawShape(Bytes& plane, int width, int height, const Shape& s, int frame, uint8_t colour) {
  // Nothing is clipped: Bounce returns 0 to width - size inclusive, so the shape fits as long as
  // its size is below both dimensions.
  int left = Bounce(s.x, s.dx, frame, width - s.size);
  int top = Bounce(s.y, s.dy, frame, height - s.size);
  int r = s.size / 2;
  for (int y = 0; y < s.size; ++y) {
    for (int x = 0; x < s.size; ++x) {
      int cx = x - r, cy = y - r;
      if (s.round && cx * cx + cy * cy > r * r) continue;
      plane[static_cast<size_t>(top + y) * width + left + x] = colour;
    }
  }
}

Palette SceneColours(int frame) {
  Palette palette{};
  for (int i = 0; i < kBackdropColours; ++i) palette[i] = static_cast<uint32_t>((i * 2) << 16 | (i * 3) << 8 | (64 + i * 2));
  for (int i = 0; i < kCycleLength; ++i) {
    // Entry i takes the colour entry i + 1 had one frame earlier, and the band repeats after 32
    // frames. The largest phase, 31, gives 0xBC and 0xFC, so neither sum spills into the next
    // byte.
    int phase = (i + frame) % kCycleLength;
    palette[kCycleFirst + i] = static_cast<uint32_t>(0x20 << 16 | (0x40 + phase * 4) << 8 | (0x80 + phase * 4));
  }
  for (int i = 0; i < 8; ++i) palette[kShapeColour + i] = static_cast<uint32_t>((0xFF - i * 20) << 16 | (i * 30) << 8 | 0x40);
  return palette;
}

}  // namespace

flicwriter::Animation MovingScene(int width, int height, int frames) {
  int unit = height / 10;
  const Shape shapes[] = {
      {0, 0, unit * 2, 3, 2, true},           {width / 3, unit, unit * 3, -2, 3, false},
      {width / 2, height / 2, unit, 5, -4, true}, {width - unit * 2, unit * 4, unit * 2, -4, -1, false},
      {unit, height - unit * 3, unit * 2, 2, -3, true},
  };
  flicwriter::Animation animation;
  animation.width = width;
  animation.height = height;
  animation.isFlc = true;
  animation.speed = 40;
  Bytes backdrop(static_cast<size_t>(width) * height);
  Backdrop(backdrop, width, height);
  for (int f = 0; f < frames; ++f) {
    Bytes plane = backdrop;
    for (size_t i = 0; i < sizeof shapes / sizeof shapes[0]; ++i) {
      DrawShape(plane, width, height, shapes[i], f, static_cast<uint8_t>(kShapeColour + i));
    }
    animation.frames.push_back(plane);
    animation.palettes.push_back(SceneColours(f));
  }
  return animation;
}

}  // namespace flicbench
