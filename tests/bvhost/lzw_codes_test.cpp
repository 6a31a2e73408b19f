// bvhost's own LZW codes, read back by giflib's decoder: every pixel as it
// went in, for tables that fill and are kept or cleared, and for code sizes
// from 2 to 8.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstring>
#include <random>

#include "lzw_codes.h"

namespace bvhosttest {
namespace {

struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* into, int size) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  size_t left = reader->bytes->size() - reader->at;
  size_t n = std::min(left, static_cast<size_t>(size));
  std::memcpy(into, reader->bytes->data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

// A one-image GIF of width x height around the codes, decoded by giflib.
std::vector<uint8_t> Decoded(const std::vector<uint8_t>& codes, int codeSize, int width, int height) {
  std::vector<uint8_t> file = {'G', 'I', 'F', '8', '9', 'a'};
  auto word = [&](int value) {
    file.push_back(static_cast<uint8_t>(value));
    file.push_back(static_cast<uint8_t>(value >> 8));
  };
  word(width);
  word(height);
  const int bits = codeSize;  // a global table of 1 << codeSize entries
  file.insert(file.end(), {static_cast<uint8_t>(0x80 | (bits - 1)), 0, 0});
  file.insert(file.end(), static_cast<size_t>(3 << bits), 0);
  file.push_back(',');
  word(0);
  word(0);
  word(width);
  word(height);
  file.push_back(0);
  file.push_back(static_cast<uint8_t>(codeSize));
  file.insert(file.end(), codes.begin(), codes.end());
  file.insert(file.end(), {0, ';'});
  Reader reader{&file};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
  std::vector<uint8_t> pixels;
  if (gif != nullptr && DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
    const SavedImage& image = gif->SavedImages[0];
    pixels.assign(image.RasterBits, image.RasterBits + static_cast<size_t>(width) * static_cast<size_t>(height));
  }
  if (gif != nullptr) DGifCloseFile(gif, &error);
  return pixels;
}

TEST(Lzw, GiflibDecodesEveryPixelAsItWentIn) {
  std::mt19937 random(35);
  const struct {
    const char* label;
    int codeSize, width, height;
    int runs;  // the longest run of one value; 1: noise
  } cases[] = {
      {"noise, 8 bits: the table fills many times over", 8, 300, 200, 1},
      {"long runs of 2 colours: the kept table's long codes", 2, 640, 400, 5000},
      {"runs of 16 colours", 4, 500, 300, 40},
      {"one pixel", 2, 1, 1, 1},
      {"a few pixels, 7 bits", 7, 5, 3, 2},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> pixels;
    const size_t count = static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
    std::uniform_int_distribution<int> value(0, (1 << c.codeSize) - 1), run(1, c.runs);
    while (pixels.size() < count) pixels.insert(pixels.end(), static_cast<size_t>(run(random)), value(random));
    pixels.resize(count);
    for (bool clearWhenWorse : {false, true}) {
      std::vector<uint8_t> codes = bvhost::LzwKeepingFullTable(pixels.data(), count, c.codeSize, clearWhenWorse);
      EXPECT_TRUE(Decoded(codes, c.codeSize, c.width, c.height) == pixels)
          << c.label << (clearWhenWorse ? ", cleared when worse" : ", kept");
    }
  }
}

}  // namespace
}  // namespace bvhosttest
