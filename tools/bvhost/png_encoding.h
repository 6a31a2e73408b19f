// PNG images in memory, encoded by stb_image_write.
#pragma once

#include <cstdint>
#include <vector>

namespace bvhost {

// rgb holds width x height x 3 bytes. Empty result on failure.
std::vector<uint8_t> EncodeRgbPng(int width, int height, const uint8_t* rgb);

// An indexed (colour type 3) PNG: width x height indices and 256 entries of
// 0x00RRGGBB. Empty result on failure.
std::vector<uint8_t> EncodeIndexedPng(int width, int height, const uint8_t* indices, const uint32_t* palette);

}  // namespace bvhost
