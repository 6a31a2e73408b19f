/*
 * Keeps a GIF's colours distinct by looking each one up before appending it, and translates a
 * frame's palette indices into positions in the result. Colours are only appended, so an index
 * once given stays valid.
 */
#include "gif_colour_table.h"

#include <algorithm>

namespace bvhost {
namespace {

constexpr uint32_t kColourBits = 0x00FFFFFF;  // the byte above is not a colour's

}  // namespace

int GifColourTable::Find(uint32_t colour) const {
  colour &= kColourBits;
  auto at = std::find(colours_.begin(), colours_.end(), colour);
  return at == colours_.end() ? -1 : static_cast<int>(at - colours_.begin());
}

bool GifColourTable::Add(uint32_t colour) {
  // Looked up before the size test, so a colour already present succeeds even in a full table.
  if (Find(colour) >= 0) return true;
  if (size() == kGifColours) return false;
  colours_.push_back(colour & kColourBits);
  return true;
}

bool GifColourTable::AddAll(const uint32_t* palette, const UsedIndices& used) {
  // Colours go into a copy first, so a palette that overflows halfway leaves this table untouched.
  GifColourTable grown = *this;
  for (int i = 0; i < kGifColours; ++i) {
    if (used[i] && !grown.Add(palette[i])) return false;
  }
  *this = grown;
  return true;
}

int GifColourTable::Bits(int extra) const {
  // Five colours with no extra step through 2 and 4 to 8 entries, giving 3; an empty table still
  // gets 1.
  int bits = 1;
  while ((1 << bits) < size() + extra) ++bits;
  return bits;
}

std::array<int, kGifColours> MapOnto(const GifColourTable& table, const uint32_t* palette, const UsedIndices& used) {
  std::array<int, kGifColours> map;
  map.fill(-1);
  for (int i = 0; i < kGifColours; ++i) {
    if (used[i]) map[i] = table.Find(palette[i]);
  }
  return map;
}

}  // namespace bvhost
