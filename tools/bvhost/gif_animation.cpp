/*
 * Writes each frame as the smallest GIF image that turns the previous picture into the new one.
 * AddFrame finds the changed rectangle, Forms lists the ways to write it, and PutSmallest encodes
 * each one for real and keeps the shortest. screen_ holds the colours shown so far and is what
 * every comparison reads, so Show may update it only after the image is encoded. Comparisons go by
 * colour, not index, so a reordered palette alone changes nothing.
 */
#include "gif_animation.h"

#include <algorithm>

namespace bvhost {
namespace {

// Drops the top byte of palette entries, so that it cannot make equal colours look different.
constexpr uint32_t kColourBits = 0x00FFFFFF;
// GIF's LZW codes have at most 12 bits, which makes 4096 of them.
constexpr size_t kLzwCodes = 4096;
using Codes = GifEncoder::Codes;

// A negative entry means the table lacks that colour, which matters only for indices in use.
bool AllMapped(const std::array<int, kGifColours>& map, const UsedIndices& used) {
  for (int i = 0; i < kGifColours; ++i) {
    if (used[i] && map[i] < 0) return false;
  }
  return true;
}

// The lowest table index no used pixel maps to, as the transparent index, so
// that the image's code size stays small; -1 when every entry is taken.
int FreeIndex(const GifColourTable& table, const std::array<int, kGifColours>& map, const UsedIndices& used) {
  std::vector<bool> taken(static_cast<size_t>(1 << table.Bits()), false);
  for (int i = 0; i < kGifColours; ++i) {
    // Every used index must be mapped, or this would write outside taken; Forms calls only after
    // AllMapped has agreed.
    if (used[i]) taken[static_cast<size_t>(map[i])] = true;
  }
  auto free = std::find(taken.begin(), taken.end(), false);
  return free == taken.end() ? -1 : static_cast<int>(free - taken.begin());
}

}  // namespace

// One way to write an image: which table, the index of each palette index
// in it, and the transparent index standing for the unchanged pixels.
struct GifAnimation::Form {
  bool local = false;
  GifColourTable localColours;
  std::array<int, kGifColours> map;
  int transparent = -1;  // -1: every pixel in its colour
};

UsedIndices IndicesUsed(const uint8_t* indices, size_t count) {
  UsedIndices used{};
  for (size_t i = 0; i < count; ++i) used[indices[i]] = true;
  return used;
}

std::unique_ptr<GifAnimation> GifAnimation::Start(int width, int height, const GifColourTable& globalColours) {
  std::unique_ptr<GifEncoder> encoder = GifEncoder::Start(width, height, globalColours);
  if (!encoder) return nullptr;
  return std::unique_ptr<GifAnimation>(new GifAnimation(width, height, globalColours, std::move(encoder)));
}

GifAnimation::GifAnimation(int width, int height, const GifColourTable& globalColours,
                           std::unique_ptr<GifEncoder> encoder)
    : width_(width),
      height_(height),
      global_(globalColours),
      encoder_(std::move(encoder)),
      screen_(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

bool GifAnimation::Unchanged(const uint8_t* indices, const uint32_t* palette, size_t at) const {
  // Before the first image screen_ holds only zeros, which would pass for black pixels already
  // shown; first_ rules that out.
  return !first_ && (palette[indices[at]] & kColourBits) == screen_[at];
}

// Gives the bounding box of the changed pixels. With changes at x 3 and 6 in row 2 and at x 4 in
// row 5 it is left 3, top 2, width 4, height 4.
GifAnimation::Rectangle GifAnimation::Changed(const uint8_t* indices, const uint32_t* palette) const {
  if (first_) return {0, 0, width_, height_};
  int left = width_, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < height_; ++y) {
    size_t row = static_cast<size_t>(y) * static_cast<size_t>(width_);
    int x = 0;
    while (x < width_ && Unchanged(indices, palette, row + static_cast<size_t>(x))) ++x;
    if (x == width_) continue;
    // The scan from the right needs no bound: the pixel at x has changed, so it stops there at the
    // latest.
    int last = width_ - 1;
    while (Unchanged(indices, palette, row + static_cast<size_t>(last))) --last;
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, x);
    right = std::max(right, last);
  }
  // An empty rectangle tells AddFrame that the frame shows nothing new.
  if (top < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// Offers up to four forms, global and local table, each with and without transparency. The opaque
// pass yields at least one: when the global table lacks a colour, a local one holds at most one
// colour per palette index and so fits.
std::vector<GifAnimation::Form> GifAnimation::Forms(const uint8_t* indices, const uint32_t* palette,
                                                     const Rectangle& area) const {
  UsedIndices all{}, changed{};
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
      all[indices[at]] = true;
      if (!Unchanged(indices, palette, at)) changed[indices[at]] = true;
    }
  }
  std::vector<Form> forms;
  for (bool transparent : {false, true}) {
    // The first frame has no earlier picture to show through.
    if (transparent && first_) break;
    // With transparency, colours found only on unchanged pixels need no table entry.
    const UsedIndices& used = transparent ? changed : all;
    Form global;
    global.map = MapOnto(global_, palette, used);
    bool globalFits = AllMapped(global.map, used);
    if (globalFits && transparent) global.transparent = FreeIndex(global_, global.map, used);
    if (globalFits && (!transparent || global.transparent >= 0)) forms.push_back(global);

    Form local;
    local.local = true;
    local.localColours.AddAll(palette, used);
    int extra = transparent ? 1 : 0;
    // The transparent index needs a slot of its own, which a full table cannot give.
    if (local.localColours.size() + extra > kGifColours) continue;
    // A local table adds its own bytes to the image, so when the global one would do it is tried
    // only if its indices are narrower, say 3 bits against 8.
    if (globalFits && local.localColours.Bits(extra) >= global_.Bits()) continue;
    local.map = MapOnto(local.localColours, palette, used);
    // The slot just after the last colour: five colours take 0 to 4 and transparency takes 5.
    if (transparent) local.transparent = local.localColours.size();
    forms.push_back(local);
  }
  return forms;
}

void GifAnimation::Fill(const Form& form, const uint8_t* indices, const uint32_t* palette, const Rectangle& area) {
  pixels_.resize(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
  uint8_t* out = pixels_.data();
  for (int y = area.top; y < area.top + area.height; ++y) {
    size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(area.left);
    for (int x = 0; x < area.width; ++x, ++at) {
      // Decided before the map is read, since in a transparent form the map may be negative for an
      // unchanged pixel's colour.
      bool clear = form.transparent >= 0 && Unchanged(indices, palette, at);
      *out++ = static_cast<uint8_t>(clear ? form.transparent : form.map[indices[at]]);
    }
  }
}

// Encodes each candidate at the end of the real output, measures it and cuts it off again, then
// appends the shortest. forms must not be empty, or best_ would still hold the image before.
bool GifAnimation::PutSmallest(const std::vector<Form>& forms, const uint8_t* indices, const uint32_t* palette,
                               const Rectangle& area, int delayHundredths) {
  const size_t mark = encoder_->bytes().size();
  size_t smallest = SIZE_MAX;
  // Fewer pixels than codes cannot fill the code table.
  const bool tableCanFill = static_cast<size_t>(area.width) * static_cast<size_t>(area.height) > kLzwCodes;
  for (const Form& form : forms) {
    Fill(form, indices, palette, area);
    GifImage image{area.left, area.top, area.width, area.height, form.local ? &form.localColours : nullptr,
                   form.transparent, pixels_.data()};
    for (auto codes : {Codes::kGiflib, Codes::kKeepFullTable, Codes::kClearWhenWorse}) {
      // The other two ways of coding matter only once the code table is full, so a 64x64 area,
      // exactly 4096 pixels, is tried with kGiflib alone.
      if (codes != Codes::kGiflib && !tableCanFill) break;
      if (!encoder_->Put(image, delayHundredths, codes)) return false;
      size_t size = encoder_->bytes().size() - mark;
      // On a tie the earlier candidate stays, so opaque wins over transparent and global over
      // local.
      if (size < smallest) {
        smallest = size;
        best_.assign(encoder_->bytes().begin() + static_cast<std::ptrdiff_t>(mark), encoder_->bytes().end());
      }
      encoder_->Truncate(mark);
    }
  }
  encoder_->Append(best_, 0);
  return true;
}

// Pixels outside the area already show the right colour, so updating the area keeps the whole of
// screen_ true.
void GifAnimation::Show(const uint8_t* indices, const uint32_t* palette, const Rectangle& area) {
  for (int y = area.top; y < area.top + area.height; ++y) {
    size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(area.left);
    for (int x = 0; x < area.width; ++x, ++at) screen_[at] = palette[indices[at]] & kColourBits;
  }
}

bool GifAnimation::AddFrame(const uint8_t* indices, const uint32_t* palette, int delayHundredths) {
  Rectangle area = Changed(indices, palette);
  // Cannot happen on the first frame, whose area is the full canvas, so lastImageAt_ already
  // points at an image here.
  if (area.width == 0) {
    if (encoder_->Lengthen(lastImageAt_, delayHundredths)) return true;
    area = {0, 0, 1, 1};  // an image of one unchanged pixel carries the delay
  }
  // Taken before encoding; PutSmallest puts its winner at this same offset, where a later Lengthen
  // will look for it.
  lastImageAt_ = encoder_->bytes().size();
  if (!PutSmallest(Forms(indices, palette, area), indices, palette, area, delayHundredths)) return false;
  Show(indices, palette, area);
  first_ = false;
  return true;
}

}  // namespace bvhost
