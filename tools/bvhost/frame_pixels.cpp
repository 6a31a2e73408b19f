/*
 * Unpacks each 32-bit colour into three bytes, red first, and drops the top byte: 0x00123456
 * becomes 0x12, 0x34, 0x56.
 */
#include "frame_pixels.h"

namespace bvhost {

std::vector<uint8_t> ColoursToRgb(const uint32_t* colours, size_t count) {
  std::vector<uint8_t> rgb(count * 3);
  for (size_t i = 0; i < count; ++i) {
    rgb[3 * i] = static_cast<uint8_t>(colours[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(colours[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(colours[i]);
  }
  return rgb;
}

}  // namespace bvhost
