// A GIF colour table: distinct 0x00RRGGBB colours, at most 256, each at the
// index it is written with; a frame's palette indices are mapped onto it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace bvhost {

constexpr int kGifColours = 256;

// Which of a frame's 256 palette indices its pixels use.
using UsedIndices = std::array<bool, kGifColours>;

class GifColourTable {
 public:
  int size() const { return static_cast<int>(colours_.size()); }
  const std::vector<uint32_t>& colours() const { return colours_; }
  // The index of `colour`, or -1.
  int Find(uint32_t colour) const;
  // Adds `colour` unless it is there; false when the table is full.
  bool Add(uint32_t colour);
  // Adds every colour the used indices of `palette` name, or none when they
  // do not all fit.
  bool AddAll(const uint32_t* palette, const UsedIndices& used);
  // The bits a GIF table of these colours (and `extra` more) takes: the
  // table holds 1 << bits entries, 1 to 8.
  int Bits(int extra = 0) const;

 private:
  std::vector<uint32_t> colours_;
};

// The table index of each palette index that `used` marks, -1 for those
// missing from the table (and those not used).
std::array<int, kGifColours> MapOnto(const GifColourTable& table, const uint32_t* palette, const UsedIndices& used);

}  // namespace bvhost
