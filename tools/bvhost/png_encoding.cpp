#include "png_encoding.h"

#include "png_chunks.h"

namespace bvhost {
namespace {

constexpr size_t kColourTypeInIhdr = 9;  // after width and height (4 bytes each) and the bit depth
constexpr uint8_t kIndexedColour = 3;

std::vector<uint8_t> PaletteChunk(const uint32_t* palette) {
  std::vector<uint8_t> entries(256 * 3);
  for (int i = 0; i < 256; ++i) {
    entries[3 * i] = static_cast<uint8_t>(palette[i] >> 16);
    entries[3 * i + 1] = static_cast<uint8_t>(palette[i] >> 8);
    entries[3 * i + 2] = static_cast<uint8_t>(palette[i]);
  }
  return png::Chunk("PLTE", entries);
}

}  // namespace

std::vector<uint8_t> EncodeRgbPng(int width, int height, const uint8_t* rgb) {
  return png::EncodeWithStb(width, height, 3, rgb);
}

// stb_image_write has no palette form, but an 8-bit greyscale PNG carries the
// same filtered rows as an 8-bit indexed one: the grey image is encoded, its
// colour type set to indexed and the palette put after the header.
std::vector<uint8_t> EncodeIndexedPng(int width, int height, const uint8_t* indices, const uint32_t* palette) {
  std::vector<uint8_t> grey = png::EncodeWithStb(width, height, 1, indices);
  if (grey.size() < png::kSignatureSize + png::kIhdrChunkSize) return {};
  const auto ihdrData = grey.begin() + png::kSignatureSize + 8;
  std::vector<uint8_t> ihdr(ihdrData, ihdrData + png::kIhdrDataSize);
  ihdr[kColourTypeInIhdr] = kIndexedColour;

  std::vector<uint8_t> png(grey.begin(), grey.begin() + png::kSignatureSize);
  std::vector<uint8_t> header = png::Chunk("IHDR", ihdr);
  std::vector<uint8_t> plte = PaletteChunk(palette);
  png.insert(png.end(), header.begin(), header.end());
  png.insert(png.end(), plte.begin(), plte.end());
  png.insert(png.end(), grey.begin() + png::kSignatureSize + png::kIhdrChunkSize, grey.end());
  return png;
}

}  // namespace bvhost
