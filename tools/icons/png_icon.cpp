/*
 * Turns a picture and its attribute bytes into a PNG icon in memory. The library encodes the
 * pixels through a callback that collects its output; the result is then cut after the header and
 * the attribute chunk is put in the gap. The plain PNG's own bytes are copied unchanged, so its
 * chunk checksums still hold.
 */
#include "png_icon.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>

namespace icons {
namespace {

constexpr size_t kSignatureSize = 8;
constexpr size_t kIhdrChunkSize = 4 + 4 + 13 + 4;  // length, type, data, CRC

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

// Length, type, data and CRC of a chunk, the CRC taken over type and data.
std::vector<uint8_t> Chunk(const char type[4], const std::vector<uint8_t>& data) {
  std::vector<uint8_t> chunk(4 + 4 + data.size() + 4);
  PutBigEndian(chunk.data(), static_cast<uint32_t>(data.size()));
  std::memcpy(chunk.data() + 4, type, 4);
  if (!data.empty()) std::memcpy(chunk.data() + 8, data.data(), data.size());
  // The CRC starts at offset 4, leaving out the length field, and covers 4 + data.size() bytes.
  PutBigEndian(chunk.data() + 8 + data.size(), stbiw__crc32(chunk.data() + 4, static_cast<int>(4 + data.size())));
  return chunk;
}

}  // namespace

std::vector<uint8_t> EncodePngIcon(const Picture& picture, const std::vector<uint8_t>& attributes) {
  std::vector<uint8_t> plain;
  // The size test guards the iterator arithmetic below, which needs at least 8 + 25 = 33 bytes.
  if (!stbi_write_png_to_func(AppendBytes, &plain, picture.width, picture.height, 4, picture.rgba.data(),
                              picture.width * 4) ||
      plain.size() < kSignatureSize + kIhdrChunkSize) {
    return {};
  }
  std::vector<uint8_t> icon(plain.begin(), plain.begin() + kSignatureSize + kIhdrChunkSize);
  // The lower-case first letter marks the chunk as ancillary in PNG, so a decoder that doesn't
  // know it can skip it.
  std::vector<uint8_t> icOn = Chunk("icOn", attributes);
  icon.insert(icon.end(), icOn.begin(), icOn.end());
  icon.insert(icon.end(), plain.begin() + kSignatureSize + kIhdrChunkSize, plain.end());
  return icon;
}

}  // namespace icons
