/*
 * Plays a script's changes onto one running picture and keeps a copy after each frame, which gives
 * the pixels and palettes a decoder must reproduce. Change bytes are mapped onto the canvas so
 * that each value is usable, and noise comes from a seeded generator, so the same script gives the
 * same pictures. Palettes are rounded to match what the writer will send.
 */
#include "scripted_pictures.h"

namespace flictruth {
namespace {

constexpr int kChangeKinds = 6;
constexpr uint32_t kSixBits = 0xFCFCFC;

// The state wraps at 32 bits. Next drops the low 8 bits, which repeat with short periods in such a
// generator, and returns the other 24.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  uint32_t Next() {
    state_ = state_ * 1103515245u + 12345u;
    return state_ >> 8;
  }

 private:
  uint32_t state_;
};

// A byte as a place on an axis of `size`, and as a length of 1 to `room`.
int Coord(uint8_t b, int size) { return size <= 256 ? b % size : b * size / 256; }
// With a room of 100, 250 gives 1 + 50 = 51; with 320, 0 gives 1 and 255 gives the full 320. The
// room must be at least 1.
int Extent(uint8_t b, int room) { return 1 + (room <= 256 ? b % room : b * (room - 1) / 255); }

struct Rect {
  int x0, y0, x1, y1;  // x1, y1 one past the last
};

// The start lies inside the canvas, so at least one pixel of room is left, and the rectangle is
// neither empty nor past an edge.
Rect RectOf(const Change& c, int width, int height) {
  int x0 = Coord(c.x, width);
  int y0 = Coord(c.y, height);
  return Rect{x0, y0, x0 + Extent(c.w, width - x0), y0 + Extent(c.h, height - y0)};
}

class Canvas {
 public:
  Canvas(Bytes& indices, int width) : indices_(indices), width_(width) {}
  void Paint(const Rect& r, uint8_t value) {
    for (int y = r.y0; y < r.y1; ++y) {
      for (int x = r.x0; x < r.x1; ++x) At(x, y) = value;
    }
  }
  void PaintNoise(const Rect& r, uint32_t seed) {
    Lcg lcg(seed);
    for (int y = r.y0; y < r.y1; ++y) {
      for (int x = r.x0; x < r.x1; ++x) At(x, y) = static_cast<uint8_t>(lcg.Next());
    }
  }

 private:
  // Does no bounds check; callers pass rectangles already inside the canvas.
  uint8_t& At(int x, int y) { return indices_[static_cast<size_t>(y) * width_ + x]; }
  Bytes& indices_;
  int width_;
};

void SetColours(Palette& palette, const Change& c) {
  Lcg lcg(c.value);
  int first = c.x;
  // The run stops at entry 255 at the latest: x = 250 and w = 10 leave a room of 6 and set 5
  // entries, 250 to 254.
  int count = Extent(c.w, 256 - first);
  for (int i = first; i < first + count; ++i) palette[i] = lcg.Next() & 0xFFFFFF;
}

void Apply(const Change& c, int width, int height, Picture& picture) {
  Canvas canvas(picture.indices, width);
  Rect whole{0, 0, width, height};
  switch (static_cast<ChangeKind>(c.kind % kChangeKinds)) {
    case ChangeKind::kFill: canvas.Paint(RectOf(c, width, height), c.value); break;
    case ChangeKind::kNoise: canvas.PaintNoise(RectOf(c, width, height), c.value); break;
    case ChangeKind::kPixel: {
      int x = Coord(c.x, width);
      int y = Coord(c.y, height);
      canvas.Paint(Rect{x, y, x + 1, y + 1}, c.value);
      break;
    }
    case ChangeKind::kLines: {
      Rect lines = RectOf(c, width, height);
      canvas.PaintNoise(Rect{0, lines.y0, width, lines.y1}, c.value);
      break;
    }
    case ChangeKind::kWhole: canvas.Paint(whole, c.value); break;
    case ChangeKind::kColours: SetColours(picture.palette, c); break;
  }
}

// What COLOR_64 can carry of the frame's palette.
void RoundForColor64(const FrameScript& frame, const Palette& before, Palette& palette) {
  bool whole = frame.palette() == PaletteCoding::kColor64Whole;
  if (!whole && frame.palette() != PaletteCoding::kColor64Changes) return;
  // No palette subchunk is written in this case, so the decoder keeps its finer colours.
  if (palette == before) return;
  for (size_t i = 0; i < palette.size(); ++i) {
    // A whole palette sends every entry, so all lose their low bits: 0x123456 becomes 0x103454.
    // With changes only, untouched entries are not sent and keep theirs.
    if (whole || palette[i] != before[i]) palette[i] &= kSixBits;
  }
}

}  // namespace

std::vector<Picture> ScriptedPictures(const AnimationScript& script) {
  int width = script.width();
  int height = script.height();
  Picture picture{Bytes(static_cast<size_t>(width) * height, 0), Palette{}};
  std::vector<Picture> pictures;
  for (const FrameScript& frame : script.frames) {
    Palette before = picture.palette;
    for (const Change& change : frame.changes) Apply(change, width, height, picture);
    // Must precede the copy, and the rounded palette stays in the running picture, because the
    // next frame's changes start from what the decoder holds.
    RoundForColor64(frame, before, picture.palette);
    pictures.push_back(picture);
  }
  return pictures;
}

Bytes Noise(uint32_t seed, size_t size) {
  Lcg lcg(seed);
  Bytes out(size);
  for (uint8_t& b : out) b = static_cast<uint8_t>(lcg.Next());
  return out;
}

}  // namespace flictruth
