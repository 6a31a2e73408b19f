#include "png_encoding.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>

namespace bvhost {
namespace {

constexpr size_t kSignatureSize = 8;
constexpr size_t kIhdrDataSize = 13;
constexpr size_t kIhdrChunkSize = 4 + 4 + kIhdrDataSize + 4;  // length, type, data, CRC
constexpr size_t kColourTypeInIhdr = 9;  // after width and height (4 bytes each) and the bit depth
constexpr uint8_t kIndexedColour = 3;

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

void PutBigEndian(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

// Type, data and CRC of a chunk, the CRC taken over type and data.
std::vector<uint8_t> Chunk(const char type[4], const std::vector<uint8_t>& data) {
  std::vector<uint8_t> chunk(4 + 4 + data.size() + 4);
  PutBigEndian(chunk.data(), static_cast<uint32_t>(data.size()));
  std::memcpy(chunk.data() + 4, type, 4);
  if (!data.empty()) std::memcpy(chunk.data() + 8, data.data(), data.size());
  PutBigEndian(chunk.data() + 8 + data.size(), stbiw__crc32(chunk.data() + 4, static_cast<int>(4 + data.size())));
  return chunk;
}

std::vector<uint8_t> PaletteChunk(const uint32_t* palette) {
  std::vector<uint8_t> entries(256 * 3);
  for (int i = 0; i < 256; ++i) {
    entries[3 * i] = static_cast<uint8_t>(palette[i] >> 16);
    entries[3 * i + 1] = static_cast<uint8_t>(palette[i] >> 8);
    entries[3 * i + 2] = static_cast<uint8_t>(palette[i]);
  }
  return Chunk("PLTE", entries);
}

std::vector<uint8_t> Encode(int width, int height, int components, const uint8_t* pixels) {
  std::vector<uint8_t> png;
  if (width <= 0 || height <= 0) return png;
  if (!stbi_write_png_to_func(AppendBytes, &png, width, height, components, pixels, width * components)) png.clear();
  return png;
}

}  // namespace

std::vector<uint8_t> EncodeRgbPng(int width, int height, const uint8_t* rgb) { return Encode(width, height, 3, rgb); }

// stb_image_write has no palette form, but an 8-bit greyscale PNG carries the
// same filtered rows as an 8-bit indexed one: the grey image is encoded, its
// colour type set to indexed and the palette put after the header.
std::vector<uint8_t> EncodeIndexedPng(int width, int height, const uint8_t* indices, const uint32_t* palette) {
  std::vector<uint8_t> grey = Encode(width, height, 1, indices);
  if (grey.size() < kSignatureSize + kIhdrChunkSize) return {};
  std::vector<uint8_t> ihdr(grey.begin() + kSignatureSize + 8, grey.begin() + kSignatureSize + 8 + kIhdrDataSize);
  ihdr[kColourTypeInIhdr] = kIndexedColour;

  std::vector<uint8_t> png(grey.begin(), grey.begin() + kSignatureSize);
  std::vector<uint8_t> header = Chunk("IHDR", ihdr);
  std::vector<uint8_t> plte = PaletteChunk(palette);
  png.insert(png.end(), header.begin(), header.end());
  png.insert(png.end(), plte.begin(), plte.end());
  png.insert(png.end(), grey.begin() + kSignatureSize + kIhdrChunkSize, grey.end());
  return png;
}

}  // namespace bvhost
