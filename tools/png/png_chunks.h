// PNG files in memory: stb_image_write encodes the pixels, and these helpers
// splice chunks of our own (a palette, an icon's attributes) after the header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace png {

constexpr size_t kSignatureSize = 8;
constexpr size_t kIhdrDataSize = 13;
constexpr size_t kIhdrChunkSize = 4 + 4 + kIhdrDataSize + 4;  // length, type, data, CRC

// width x height pixels of `components` bytes each; empty on failure.
std::vector<uint8_t> EncodeWithStb(int width, int height, int components, const uint8_t* pixels);

// Length, type, data and CRC of a chunk, the CRC taken over type and data.
std::vector<uint8_t> Chunk(const char type[4], const std::vector<uint8_t>& data);

// The PNG with `extra` (whole chunks) put right after its IHDR chunk.
std::vector<uint8_t> InsertAfterHeader(const std::vector<uint8_t>& png, const std::vector<uint8_t>& extra);

}  // namespace png
