// A 5x7 pixel font of the digits 0 to 9, for frame numbers on the sheet.
#pragma once

#include <cstdint>

namespace bvhost {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphAdvance = kGlyphWidth + 1;

// Row r of digit d: bit 4 is the leftmost pixel.
uint8_t GlyphRow(int digit, int row);

// Width in pixels of a number's digits set side by side.
int NumberWidth(int number);

}  // namespace bvhost
