/*
 * Builds small, predictable FLIC files and shared demo data for tests, so that expected frames can
 * be worked out by hand. Nothing here reads a file: Sample only joins a path.
 */
#include "test_files.h"

#include "samples.h"

namespace bvhosttest {

std::string Sample(const std::string& name) { return flictest::SamplesDir() + "/" + name; }

flicwriter::FlicFile SmallFlic(uint16_t magic, int frames, uint32_t speed, uint16_t depth) {
  flicwriter::Animation animation;
  animation.width = 24;
  animation.height = 10;
  animation.isFlc = magic == flicwriter::kFlcMagic;
  animation.speed = speed;
  flicwriter::Palette palette{};
  // The product is masked last, leaving 4 * (i % 64) in each component: 63 gives 0xFCFCFC, 64
  // wraps to 0. The clear low two bits survive a 6-bit palette.
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint32_t>(i) * 0x040404u & 0xFCFCFC;
  for (int f = 0; f < frames; ++f) {
    flicwriter::Bytes plane(24 * 10, 1);
    // The bar moves three columns per frame and returns to column 0 at frame 8, with value 208
    // instead of 200.
    for (int y = 0; y < 10; ++y) plane[y * 24 + (f * 3) % 24] = static_cast<uint8_t>(200 + f);
    animation.frames.push_back(plane);
    animation.palettes.push_back(palette);
  }
  flicwriter::FlicFile file = flicwriter::EncodeAnimation(animation);
  file.depth = depth;
  return file;
}

const demo::DemoAnimation& Demo() {
  static const demo::DemoAnimation demo = demo::MakeDemoAnimation();
  return demo;
}

}  // namespace bvhosttest
