// 32-bit frame colours (0x00RRGGBB) as the RGB bytes PNG rows hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bvhost {

std::vector<uint8_t> ColoursToRgb(const uint32_t* colours, size_t count);

}  // namespace bvhost
