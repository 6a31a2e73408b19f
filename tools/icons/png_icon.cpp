#include "png_icon.h"

#include "png_chunks.h"

namespace icons {

std::vector<uint8_t> EncodePngIcon(const Picture& picture, const std::vector<uint8_t>& attributes) {
  std::vector<uint8_t> plain = png::EncodeWithStb(picture.width, picture.height, 4, picture.rgba.data());
  if (plain.empty()) return {};
  return png::InsertAfterHeader(plain, png::Chunk("icOn", attributes));
}

}  // namespace icons
