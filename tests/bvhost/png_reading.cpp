/*
 * Reads PNG files back for the tests, either as RGB pixels or as palette indices with their
 * palette. stb_image turns indexed pixels into colours, so the indexed reader walks the chunks
 * itself, collects the palette and hands the decoder a copy relabelled as greyscale. Both readers
 * return a default picture when decoding fails. The stb_image implementation is compiled here and
 * must not be defined in a second source file of the same program.
 */
#include "png_reading.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "scratch_dir.h"

namespace bvhosttest {
namespace {

constexpr size_t kSignature = 8;
// Counted within the IHDR data, after width (4), height (4) and bit depth (1).
constexpr size_t kColourTypeInIhdr = 9;

uint32_t BigEndian(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | static_cast<uint32_t>(at[2]) << 8 |
         at[3];
}

}  // namespace

RgbPicture ReadRgbPng(const std::string& path) {
  RgbPicture picture;
  int components = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &components, 3);
  if (pixels == nullptr) return RgbPicture();
  picture.rgb.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 3);
  stbi_image_free(pixels);
  return picture;
}

IndexedPicture ReadIndexedPng(const std::string& path) {
  std::vector<uint8_t> png = ReadBytes(path);
  IndexedPicture picture;
  std::vector<uint8_t> grey(png.begin(), png.begin() + std::min(png.size(), kSignature));
  // A chunk has 12 bytes besides its data: length, type and CRC, 4 each.
  for (size_t at = kSignature; at + 12 <= png.size();) {
    size_t length = BigEndian(&png[at]);
    std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
    if (at + 12 + length > png.size()) return IndexedPicture();
    std::vector<uint8_t> chunk(png.begin() + at, png.begin() + at + 12 + length);
    if (type == "IHDR") {
      picture.indexed = chunk[8 + kColourTypeInIhdr] == 3;
      // As 8-bit grey, each index comes out unchanged as a pixel value.
      chunk[8 + kColourTypeInIhdr] = 0;  // stb_image does not check CRCs
    }
    if (type == "PLTE") {
      for (size_t i = 0; i + 3 <= length; i += 3) {
        picture.palette.push_back(static_cast<uint32_t>(chunk[8 + i]) << 16 |
                                  static_cast<uint32_t>(chunk[9 + i]) << 8 | chunk[10 + i]);
      }
    } else {
      grey.insert(grey.end(), chunk.begin(), chunk.end());
    }
    at += 12 + length;
  }
  picture.indexed = picture.indexed && !picture.palette.empty();
  int components = 0;
  stbi_uc* pixels = stbi_load_from_memory(grey.data(), static_cast<int>(grey.size()), &picture.width,
                                          &picture.height, &components, 1);
  if (pixels == nullptr) return IndexedPicture();
  picture.indices.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height);
  stbi_image_free(pixels);
  return picture;
}

}  // namespace bvhosttest
