// Writes the two generated files that bench/compare plays against FFmpeg:
//   heavy_320x200.flc  a texture scrolling diagonally over all but a fixed
//                      bottom band, so nearly every line changes and each
//                      DELTA_FLC frame carries about 60 KB, literal and
//                      repeated words mixed;
//   scene_640x480.flc, scene_1280x720.flc, scene_1920x1080.flc
//                      the moving scene of flic_bench at three frame sizes:
//                      shapes over a static backdrop and a cycling palette band;
//   scene_3840x2160.flc the same scene larger than the caches, which compare
//                      does not play: for paired runs of the streaming stores;
//   long_1000.flc, long_10000.flc  a still 32x32 picture over 1,000 and
//                      10,000 chunks, for the cost of opening per chunk.
// Prints each file's size and its mean delta bytes per frame.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "flicwriter.h"
#include "moving_scene.h"
#include "usage.h"

namespace {

using flicwriter::Bytes;

constexpr int kHeavyWidth = 320;
constexpr int kHeavyHeight = 200;
constexpr int kHeavyFrames = 64;
constexpr int kStaticBand = 4;  // bottom lines that never change
constexpr int kTextureSize = 512;

struct Lcg {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
};

// Rows of horizontal runs, 1 to 8 pixels of one colour each, so that a
// scrolled picture gives both copied and repeated words.
Bytes RunTexture() {
  Bytes texture(static_cast<size_t>(kTextureSize) * kTextureSize);
  Lcg random{12345};
  size_t i = 0;
  while (i < texture.size()) {
    uint32_t run = 1 + random.Next() % 8;
    uint8_t colour = static_cast<uint8_t>(random.Next() % 240);
    for (uint32_t k = 0; k < run && i < texture.size(); ++k) texture[i++] = colour;
  }
  return texture;
}

flicwriter::Palette HeavyPalette() {
  flicwriter::Palette palette{};
  for (uint32_t i = 0; i < 256; ++i) palette[i] = (i * 7 % 256) << 16 | (i * 3 % 256) << 8 | (255 - i);
  return palette;
}

flicwriter::Animation HeavyScroll() {
  flicwriter::Animation animation;
  animation.width = kHeavyWidth;
  animation.height = kHeavyHeight;
  animation.isFlc = true;
  animation.speed = 40;
  animation.palettes.push_back(HeavyPalette());
  Bytes texture = RunTexture();
  for (int f = 0; f < kHeavyFrames; ++f) {
    Bytes plane(static_cast<size_t>(kHeavyWidth) * kHeavyHeight, 250);  // the band keeps colour 250
    for (int y = 0; y < kHeavyHeight - kStaticBand; ++y) {
      for (int x = 0; x < kHeavyWidth; ++x) {
        int tx = (x + 5 * f) % kTextureSize;
        int ty = (y + 3 * f) % kTextureSize;
        plane[static_cast<size_t>(y) * kHeavyWidth + x] = texture[static_cast<size_t>(ty) * kTextureSize + tx];
      }
    }
    animation.frames.push_back(plane);
  }
  return animation;
}

// A picture that never changes: every chunk after the first is empty.
flicwriter::Animation Still(int frames) {
  flicwriter::Animation animation;
  animation.width = 32;
  animation.height = 32;
  animation.palettes.push_back(HeavyPalette());
  Bytes plane(32 * 32);
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<uint8_t>(i * 7);
  animation.frames.assign(static_cast<size_t>(frames), plane);
  return animation;
}

// Mean body bytes of the frame chunks after the first.
double MeanDeltaBytes(const flicwriter::FlicFile& file) {
  double total = 0;
  for (size_t i = 1; i < file.chunks.size(); ++i) total += static_cast<double>(file.chunks[i].Body().size());
  return file.chunks.size() > 1 ? total / static_cast<double>(file.chunks.size() - 1) : 0;
}

bool Write(const std::string& path, const flicwriter::Animation& animation) {
  flicwriter::FlicFile file = flicwriter::EncodeAnimation(animation);
  Bytes bytes = file.Serialize();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  written = std::fclose(out) == 0 && written;
  if (written) {
    std::printf("%s: %zu bytes, %zu frames, %.0f delta bytes per frame\n", path.c_str(), bytes.size(),
                file.chunks.size(), MeanDeltaBytes(file));
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const char usage[] =
      "usage: make_compare_files OUTDIR\n"
      "Writes the FLC files of the comparison benchmark into OUTDIR.\n";
  if (cli::AsksForHelp(argc, argv)) return cli::ShowUsage(usage);
  if (argc != 2 || argv[1][0] == '-') {
    return cli::RefuseCommandLine(usage);
  }
  std::string dir = argv[1];
  if (!Write(dir + "/heavy_320x200.flc", HeavyScroll()) ||
      !Write(dir + "/scene_640x480.flc", flicbench::MovingScene(640, 480, 48)) ||
      !Write(dir + "/scene_1280x720.flc", flicbench::MovingScene(1280, 720, 32)) ||
      !Write(dir + "/scene_1920x1080.flc", flicbench::MovingScene(1920, 1080, 24)) ||
      !Write(dir + "/scene_3840x2160.flc", flicbench::MovingScene(3840, 2160, 12)) ||
      !Write(dir + "/long_1000.flc", Still(1000)) || !Write(dir + "/long_10000.flc", Still(10000))) {
    std::fprintf(stderr, "make_compare_files: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
