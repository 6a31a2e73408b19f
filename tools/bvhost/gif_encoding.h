// An animated GIF in memory, encoded by giflib: a global colour table, a
// loop that never ends, and images that each cover a rectangle of the
// screen, keep what the frames before left around it (disposal "do not
// dispose"), and may have a local colour table and a transparent index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gif_colour_table.h"

struct GifFileType;

namespace bvhost {

// Browsers play GIF delays below 2 hundredths of a second as 10 hundredths.
constexpr int kShortestGifDelay = 2;

// The delay a frame of delayMs gets: rounded to hundredths of a second, at
// least kShortestGifDelay, at most 65535.
int GifDelayHundredths(int32_t delayMs);

struct GifImage {
  int left = 0, top = 0, width = 0, height = 0;
  const GifColourTable* localColours = nullptr;  // null: the global table
  int transparent = -1;                          // -1: none
  const uint8_t* pixels = nullptr;               // width x height table indices
};

class GifEncoder {
 public:
  // Null when giflib cannot start the file.
  static std::unique_ptr<GifEncoder> Start(int width, int height, const GifColourTable& globalColours);
  ~GifEncoder();
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;

  // How the pixels are encoded: by giflib, or by LzwKeepingFullTable.
  enum class Codes { kGiflib, kKeepFullTable, kClearWhenWorse };
  // Appends the image with its graphic control block; false when giflib fails.
  bool Put(const GifImage& image, int delayHundredths, Codes codes = Codes::kGiflib);
  // The bytes so far; Truncate drops those after `size`, so that an image put
  // to try its size can be taken back.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  void Truncate(size_t size) { bytes_.resize(size); }
  void Append(const std::vector<uint8_t>& bytes, size_t from);
  // Lengthens the delay of the image put at byte `imageAt` (where its graphic
  // control block starts) by `hundredths`; false, changing nothing, when the
  // delay would pass GIF's largest.
  bool Lengthen(size_t imageAt, int hundredths);
  // The whole file; empty when any step failed.
  std::vector<uint8_t> Finish();

 private:
  GifEncoder() = default;
  static int Write(GifFileType* gif, const uint8_t* data, int size);

  bool PutPixels(const GifImage& image);
  bool PutCodes(const GifImage& image, int codeSize, bool clearWhenWorse);

  GifFileType* gif_ = nullptr;
  int globalBits_ = 1;
  bool failed_ = false;
  std::vector<uint8_t> bytes_;
};

}  // namespace bvhost
