/*
 * Encodes pixels to a PNG in memory, builds single chunks and splices them in. The steps chain:
 * what EncodeWithStb returns can go to InsertAfterHeader together with the result of Chunk.
 * Failure travels as an empty vector, which InsertAfterHeader answers with another empty one.
 */
#include "png_chunks.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>

namespace png {
namespace {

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

}  // namespace

std::vector<uint8_t> EncodeWithStb(int width, int height, int components, const uint8_t* pixels) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0) return out;
  if (!stbi_write_png_to_func(AppendBytes, &out, width, height, components, pixels, width * components)) out.clear();
  return out;
}

std::vector<uint8_t> Chunk(const char type[4], const std::vector<uint8_t>& data) {
  // The 12 bytes around the data hold length, type and CRC, so empty data gives a 12-byte chunk
  // with length 0.
  std::vector<uint8_t> chunk(4 + 4 + data.size() + 4);
  PutBigEndian(chunk.data(), static_cast<uint32_t>(data.size()));
  std::memcpy(chunk.data() + 4, type, 4);
  if (!data.empty()) std::memcpy(chunk.data() + 8, data.data(), data.size());
  PutBigEndian(chunk.data() + 8 + data.size(), stbiw__crc32(chunk.data() + 4, static_cast<int>(4 + data.size())));
  return chunk;
}

std::vector<uint8_t> InsertAfterHeader(const std::vector<uint8_t>& png, const std::vector<uint8_t>& extra) {
  // Only the size is tested: `png` must begin with its signature and IHDR chunk, 33 bytes
  // together, for the cut to fall between chunks.
  if (png.size() < kSignatureSize + kIhdrChunkSize) return {};
  std::vector<uint8_t> out(png.begin(), png.begin() + kSignatureSize + kIhdrChunkSize);
  out.insert(out.end(), extra.begin(), extra.end());
  out.insert(out.end(), png.begin() + kSignatureSize + kIhdrChunkSize, png.end());
  return out;
}

}  // namespace png
