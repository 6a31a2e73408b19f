/*
 * Draws the demo's index planes and palettes. The two scene pictures turn a smooth field into ramp
 * indices through RampIndex, WithBall paints a shaded disc over a copy, and CyclingPalette rotates
 * the ramp's colours, so the background seems to move while its indices stay put.
 */
#include "demo_pictures.h"

#include <cmath>

namespace demo {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBallRadius = 11;

// A phase of -0.25 becomes 0.75. For a tiny negative phase the fraction can round to 1.0, which
// the remainder wraps to the ramp's start.
uint8_t RampIndex(double phase) {  // phase in turns, any value
  double fraction = phase - std::floor(phase);
  return static_cast<uint8_t>(kRampFirst + static_cast<int>(fraction * kRampLength) % kRampLength);
}

uint8_t Component(double value) {
  int level = static_cast<int>(std::lround(value * 255.0));
  level = level < 0 ? 0 : (level > 255 ? 255 : level);
  // Clearing the low two bits leaves values that 6-bit colour can hold: 1.0 gives 255, then 252.
  return static_cast<uint8_t>(level & 0xFC);
}

uint32_t Rgb(double r, double g, double b) {
  return static_cast<uint32_t>(Component(r)) << 16 | static_cast<uint32_t>(Component(g)) << 8 | Component(b);
}

// A cosine colour ramp; whole frequencies make it wrap without a seam.
uint32_t RampColour(int scene, double t) {
  const double phases[2][3] = {{0.00, 0.33, 0.67}, {0.00, 0.15, 0.25}};
  const double* d = phases[scene];
  auto wave = [t](double phase) { return 0.5 + 0.5 * std::cos(2 * kPi * (t + phase)); };
  return Rgb(wave(d[0]), wave(d[1]), wave(d[2]));
}

uint32_t BallColour(int shade) {  // 0: highlight, kBallShades - 1: rim
  // Shade 0 has light 1.0 and so a red of 1.25, which Component clamps.
  double light = 1.0 - static_cast<double>(shade) / kBallShades;
  return Rgb(1.0 * light + 0.25, 0.55 * light + 0.1, 0.15 * light);
}

}  // namespace

flicwriter::Bytes PlasmaPicture() {
  flicwriter::Bytes plane(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double v = std::sin(x / 14.0) + std::sin(y / 9.0) + std::sin((x + y) / 19.0) +
                 std::sin(std::hypot(x - 110.0, y - 30.0) / 11.0);
      plane[y * kWidth + x] = RampIndex(v / 4.0);
    }
  }
  return plane;
}

flicwriter::Bytes SpiralPicture() {
  flicwriter::Bytes plane(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double dx = x - kWidth / 2.0, dy = y - kHeight / 2.0;
      // The angle term runs from -1 to 1 round the circle, giving two arms; its jump of 2 whole
      // turns at the seam vanishes in RampIndex.
      double turns = std::atan2(dy, dx) / (2 * kPi) * 2 + std::hypot(dx, dy) / 24.0;
      plane[y * kWidth + x] = RampIndex(turns);
    }
  }
  return plane;
}

flicwriter::Bytes WithBall(flicwriter::Bytes picture, int t) {
  // One swing takes 40 frames and one bounce 10. The centre stays within x 18 to 142 and y 18 to
  // 86, so a radius of 11 fits a 160x100 picture.
  int cx = 80 + static_cast<int>(std::lround(62 * std::sin(2 * kPi * t / 40.0)));
  int cy = 86 - static_cast<int>(std::lround(68 * std::fabs(std::sin(kPi * t / 10.0))));
  for (int y = cy - kBallRadius; y <= cy + kBallRadius; ++y) {
    for (int x = cx - kBallRadius; x <= cx + kBallRadius; ++x) {
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      if (std::hypot(x - cx, y - cy) > kBallRadius) continue;
      // The light sits 4 pixels up and left of the centre. The centre itself gets 5.66 / 17.6 =
      // 0.32, and the far rim about 0.95, still below the last shade's end.
      double fromLight = std::hypot(x - (cx - 4), y - (cy - 4)) / (kBallRadius * 1.6);
      int shade = static_cast<int>(fromLight * kBallShades);
      picture[y * kWidth + x] = static_cast<uint8_t>(kBallFirst + (shade < kBallShades ? shade : kBallShades - 1));
    }
  }
  return picture;
}

flicwriter::Palette CyclingPalette(int scene, int shift) {
  flicwriter::Palette palette{};
  for (int i = 0; i < kRampLength; ++i) {
    palette[kRampFirst + i] = RampColour(scene, static_cast<double>((i + shift) % kRampLength) / kRampLength);
  }
  // These entries ignore the shift, so the ball keeps its colours while the ramp cycles.
  for (int shade = 0; shade < kBallShades; ++shade) palette[kBallFirst + shade] = BallColour(shade);
  for (int i = kBallFirst + kBallShades; i < 256; ++i) palette[i] = Rgb(0.5, 0.5, 0.5);
  return palette;
}

}  // namespace demo
