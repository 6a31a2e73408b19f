// Frames of 8-bit indices and a palette written as GIF images the way the
// best encoders write them, with no pixel changed: each image covers only
// the rectangle that changed since the frame before and is written in
// whichever of these forms LZW-encodes smallest:
//   - every pixel of the rectangle in its colour, or the unchanged ones as
//     a transparent index, so that the frame before shows through;
//   - with the global colour table, or a local one of only the colours the
//     image uses (always, when the global one lacks one of them).
// A frame that shows what the one before showed lengthens that image's
// delay instead, as long as GIF's largest delay allows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gif_colour_table.h"
#include "gif_encoding.h"

namespace bvhost {

// Which palette indices the pixels use.
UsedIndices IndicesUsed(const uint8_t* indices, size_t count);

class GifAnimation {
 public:
  // Null when giflib cannot start the file. The global table best holds
  // the colours of all the frames, or as many frames' colours as fit.
  static std::unique_ptr<GifAnimation> Start(int width, int height, const GifColourTable& globalColours);

  // width x height indices and 256 entries of 0x00RRGGBB.
  bool AddFrame(const uint8_t* indices, const uint32_t* palette, int delayHundredths);
  // The whole file; empty when any step failed.
  std::vector<uint8_t> Finish() { return encoder_->Finish(); }

 private:
  struct Rectangle {
    int left = 0, top = 0, width = 0, height = 0;
  };
  struct Form;

  GifAnimation(int width, int height, const GifColourTable& globalColours, std::unique_ptr<GifEncoder> encoder);
  Rectangle Changed(const uint8_t* indices, const uint32_t* palette) const;
  bool Unchanged(const uint8_t* indices, const uint32_t* palette, size_t at) const;
  std::vector<Form> Forms(const uint8_t* indices, const uint32_t* palette, const Rectangle& area) const;
  void Fill(const Form& form, const uint8_t* indices, const uint32_t* palette, const Rectangle& area);
  bool PutSmallest(const std::vector<Form>& forms, const uint8_t* indices, const uint32_t* palette,
                   const Rectangle& area, int delayHundredths);
  void Show(const uint8_t* indices, const uint32_t* palette, const Rectangle& area);

  int width_;
  int height_;
  GifColourTable global_;
  std::unique_ptr<GifEncoder> encoder_;
  bool first_ = true;
  size_t lastImageAt_ = 0;        // where the last image's bytes start
  std::vector<uint32_t> screen_;  // the colour each pixel shows after the images so far
  std::vector<uint8_t> pixels_;   // the image being tried
  std::vector<uint8_t> best_;     // the smallest image so far, encoded
};

}  // namespace bvhost
