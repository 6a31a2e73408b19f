// An animated GIF in memory, encoded by giflib: every frame at full size
// with its own 256-entry palette as the local colour table, the delay in its
// graphic control block, and a loop that never ends.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct GifFileType;

namespace bvhost {

// Browsers play GIF delays below 2 hundredths of a second as 10 hundredths.
constexpr int kShortestGifDelay = 2;

// The delay a frame of delayMs gets: rounded to hundredths of a second, at
// least kShortestGifDelay, at most 65535.
int GifDelayHundredths(int32_t delayMs);

class GifEncoder {
 public:
  // Null when giflib cannot start the file.
  static std::unique_ptr<GifEncoder> Start(int width, int height);
  ~GifEncoder();
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;

  // width x height indices and 256 entries of 0x00RRGGBB; the delay is
  // GifDelayHundredths(delayMs).
  bool AddFrame(const uint8_t* indices, const uint32_t* palette, int32_t delayMs);
  // The whole file; empty when any step failed.
  std::vector<uint8_t> Finish();

 private:
  GifEncoder(int width, int height);
  static int Append(GifFileType* gif, const uint8_t* data, int size);

  int width_;
  int height_;
  GifFileType* gif_ = nullptr;
  bool failed_ = false;
  std::vector<uint8_t> bytes_;
};

}  // namespace bvhost
