// An AROS PNG icon: the picture as a PNG with the icon's attributes in an
// icOn chunk right after the header.
#pragma once

#include <cstdint>
#include <vector>

#include "icon_picture.h"

namespace icons {

// Empty when the picture does not encode.
std::vector<uint8_t> EncodePngIcon(const Picture& picture, const std::vector<uint8_t>& attributes);

}  // namespace icons
