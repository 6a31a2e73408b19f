// GIF's LZW codes for an image, as giflib's encoder makes them except in
// one respect: once the code table is full it is kept, not cleared at once.
// Long runs (the transparent pixels of a frame that changed little) then go
// on using the long codes already built, where a cleared table starts again
// from single pixels. giflib offers no such choice; it writes these codes
// through EGifPutCode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bvhost {

// The codes for `count` pixels, starting with a clear code and ending with
// the end code, packed into sub-blocks each led by its length (without the
// zero-length block that ends them). codeSize: GIF's minimum code size, 2-8.
// The full table is kept to the end, or with clearWhenWorse cleared once
// its codes cover fewer pixels each, over 256 codes, than while it filled.
std::vector<uint8_t> LzwKeepingFullTable(const uint8_t* pixels, size_t count, int codeSize, bool clearWhenWorse);

}  // namespace bvhost
