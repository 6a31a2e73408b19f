/*
 * Builds a 40-frame animation in memory, together with the picture and palette that each frame
 * stands for. For each frame, StepOf picks the encodings, PictureOf and PaletteOf make the target
 * state, and the subchunk helpers encode the way there from the previous frame's state.
 * MakeDemoAnimation carries that state in canvas and palette, so frames have to be built in order.
 */
#include "demo_animation.h"

#include "demo_pictures.h"

namespace demo {
namespace {

using flicwriter::Bytes;
using flicwriter::Palette;
using flicwriter::Subchunk;

constexpr int kFrames = 40;
constexpr int kSecondScene = 21;  // after the black frame
constexpr uint32_t kSpeedMs = 60;

enum class Pixels { kByteRun, kDeltaFlc, kDeltaFli, kBlack, kFliCopy };
enum class Colours { kNone, kWhole256, kChange256, kChange64 };

struct Step {
  Pixels pixels;
  Colours colours;
};

// The storyboard: which subchunks make each frame.
Step StepOf(int frame) {
  // Frame 0 has no predecessor, so its picture and palette are stored whole, as they are again for
  // frame 21 after the black frame.
  if (frame == 0) return {Pixels::kByteRun, Colours::kWhole256};
  if (frame >= 14 && frame <= 19) return {Pixels::kDeltaFli, Colours::kChange64};
  if (frame == 20) return {Pixels::kBlack, Colours::kNone};
  if (frame == kSecondScene) return {Pixels::kFliCopy, Colours::kWhole256};
  if (frame >= 30 && frame <= 33) return {Pixels::kDeltaFli, Colours::kChange64};
  return {Pixels::kDeltaFlc, Colours::kChange256};
}

Bytes PictureOf(int frame, const Bytes& plasma, const Bytes& spiral) {
  if (frame == kSecondScene - 1) return Bytes(kWidth * kHeight, 0);
  return WithBall(frame < kSecondScene ? plasma : spiral, frame);
}

Palette PaletteOf(int frame, const Palette& previous) {
  // Frame 20 carries no colour subchunk, so its palette has to equal the previous one.
  if (frame == kSecondScene - 1) return previous;
  if (frame < kSecondScene) return CyclingPalette(0, 5 * frame % kRampLength);
  // The second scene cycles the other way. Adding eight ramp lengths leaves the remainder
  // unchanged and keeps the dividend from going negative: the last frame, 39, subtracts 4 * 18 =
  // 72, which needs a kRampLength of at least 9.
  return CyclingPalette(1, (kRampLength * 8 - 4 * (frame - kSecondScene)) % kRampLength);
}

bool ColourSubchunk(Colours colours, const Palette& from, const Palette& to, Subchunk* out) {
  switch (colours) {
    case Colours::kNone: return false;
    case Colours::kWhole256: *out = flicwriter::Color256FromPalette(to); return true;
    case Colours::kChange256: *out = flicwriter::Color256(flicwriter::PaletteChangePackets(from, to, false)); return true;
    // COLOR_64 holds 6-bit levels; the demo's colours are multiples of 4, so they fit without
    // loss.
    case Colours::kChange64: *out = flicwriter::Color64(flicwriter::PaletteChangePackets(from, to, true)); return true;
  }
  return false;
}

Subchunk PixelSubchunk(Pixels pixels, const Bytes& from, const Bytes& to) {
  switch (pixels) {
    case Pixels::kByteRun: return flicwriter::ByteRun(kWidth, kHeight, to);
    case Pixels::kDeltaFlc: return flicwriter::DeltaFlc(kWidth, kHeight, from, to);
    case Pixels::kDeltaFli: return flicwriter::DeltaFli(kWidth, kHeight, from, to);
    case Pixels::kBlack: return flicwriter::Black();
    case Pixels::kFliCopy: return flicwriter::FliCopy(to);
  }
  return flicwriter::Black();
}

}  // namespace

DemoAnimation MakeDemoAnimation() {
  DemoAnimation demo;
  demo.width = kWidth;
  demo.height = kHeight;
  demo.file.magic = flicwriter::kFlcMagic;
  demo.file.width = kWidth;
  demo.file.height = kHeight;
  demo.file.speed = kSpeedMs;

  const Bytes plasma = PlasmaPicture();
  const Bytes spiral = SpiralPicture();
  Bytes canvas(kWidth * kHeight, 0);
  Palette palette{};
  for (int frame = 0; frame < kFrames; ++frame) {
    Step step = StepOf(frame);
    Bytes picture = PictureOf(frame, plasma, spiral);
    Palette colours = PaletteOf(frame, palette);
    std::vector<Subchunk> subchunks;
    Subchunk colourChange;
    if (ColourSubchunk(step.colours, palette, colours, &colourChange)) subchunks.push_back(colourChange);
    subchunks.push_back(PixelSubchunk(step.pixels, canvas, picture));
    demo.file.chunks.push_back(flicwriter::Frame(subchunks));
    demo.frames.push_back(picture);
    demo.palettes.push_back(colours);
    // The next frame's changes are taken against these two, so they advance only after both
    // subchunks are built.
    canvas = picture;
    palette = colours;
  }
  return demo;
}

}  // namespace demo
