#include "gif_encoding.h"

#include <gif_lib.h>

#include <algorithm>

#include "lzw_codes.h"

namespace bvhost {
namespace {

constexpr int kLargestDelay = 65535;  // hundredths of a second
constexpr uint8_t kExtensionIntroducer = 0x21;  // "!", which starts every extension block

// The NETSCAPE2.0 application block with loop count 0: loop for ever.
bool PutLoop(GifFileType* gif) {
  static const uint8_t kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  // Sub-block number 1, then the loop count in two bytes, low byte first.
  static const uint8_t kForever[] = {1, 0, 0};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kName, kName) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kForever, kForever) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutControl(GifFileType* gif, int delayHundredths, int transparent) {
  GraphicsControlBlock control = {};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delayHundredths;
  control.TransparentColor = transparent < 0 ? NO_TRANSPARENT_COLOR : transparent;
  GifByteType block[4];
  size_t length = EGifGCBToExtension(&control, block);
  return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block) == GIF_OK;
}

// The table padded to the power of two GIF needs; null when giflib fails.
ColorMapObject* MakeMap(const GifColourTable& table, int extra) {
  GifColorType colours[kGifColours] = {};
  for (int i = 0; i < table.size(); ++i) {
    uint32_t c = table.colours()[i];
    colours[i].Red = static_cast<GifByteType>(c >> 16);
    colours[i].Green = static_cast<GifByteType>(c >> 8);
    colours[i].Blue = static_cast<GifByteType>(c);
  }
  return GifMakeMapObject(1 << table.Bits(extra), colours);
}

// Room for the transparent index when it lies past the table's colours.
int Extra(const GifImage& image, const GifColourTable& table) {
  return image.transparent >= table.size() ? image.transparent - table.size() + 1 : 0;
}

}  // namespace

int GifDelayHundredths(int32_t delayMs) {
  // The 64-bit sum keeps + 5 from overflowing near INT32_MAX. 44 ms gives 4 and 45 ms gives 5; 10
  // ms gives 1, which the next line raises to 2.
  int64_t hundredths = delayMs <= 0 ? 0 : (int64_t{delayMs} + 5) / 10;
  if (hundredths < kShortestGifDelay) return kShortestGifDelay;
  return hundredths > kLargestDelay ? kLargestDelay : static_cast<int>(hundredths);
}

std::unique_ptr<GifEncoder> GifEncoder::Start(int width, int height, const GifColourTable& globalColours) {
  std::unique_ptr<GifEncoder> encoder(new GifEncoder());
  int error = 0;
  encoder->gif_ = EGifOpen(encoder.get(), Write, &error);
  if (encoder->gif_ == nullptr) return nullptr;
  EGifSetGifVersion(encoder->gif_, true);
  ColorMapObject* map = MakeMap(globalColours, 0);
  bool ok = map != nullptr &&
            EGifPutScreenDesc(encoder->gif_, width, height, map->BitsPerPixel, 0, map) == GIF_OK &&
            PutLoop(encoder->gif_);
  if (ok) encoder->globalBits_ = map->BitsPerPixel;
  GifFreeMapObject(map);  // the screen description holds its own copy
  return ok ? std::move(encoder) : nullptr;
}

GifEncoder::~GifEncoder() {
  int error = 0;
  // Finish sets gif_ to null, so the handle is closed here only when Finish was not reached.
  if (gif_ != nullptr) EGifCloseFile(gif_, &error);
}

int GifEncoder::Write(GifFileType* gif, const uint8_t* data, int size) {
  auto* encoder = static_cast<GifEncoder*>(gif->UserData);
  encoder->bytes_.insert(encoder->bytes_.end(), data, data + size);
  return size;
}

void GifEncoder::Append(const std::vector<uint8_t>& bytes, size_t from) {
  bytes_.insert(bytes_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

bool GifEncoder::Lengthen(size_t imageAt, int hundredths) {
  // The block: '!', 0xF9, its length 4, flags, the delay (low byte first), ...
  constexpr size_t kDelayAt = 4;
  if (imageAt + kDelayAt + 1 >= bytes_.size() || bytes_[imageAt] != kExtensionIntroducer ||
      bytes_[imageAt + 1] != GRAPHICS_EXT_FUNC_CODE) {
    return false;
  }
  uint8_t* delay = &bytes_[imageAt + kDelayAt];
  int total = delay[0] + (delay[1] << 8) + hundredths;
  if (total > kLargestDelay) return false;
  delay[0] = static_cast<uint8_t>(total);
  delay[1] = static_cast<uint8_t>(total >> 8);
  return true;
}

// The fewest bits that hold every pixel's index: the image's LZW code size
// needs no more than these, whatever the size of the table.
int PixelBits(const GifImage& image) {
  const uint8_t* end = image.pixels + static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  int largest = image.width > 0 && image.height > 0 ? *std::max_element(image.pixels, end) : 0;
  int bits = 1;
  while ((1 << bits) <= largest) ++bits;
  return bits;
}

bool GifEncoder::Put(const GifImage& image, int delayHundredths, Codes codes) {
  ColorMapObject* map = image.localColours ? MakeMap(*image.localColours, Extra(image, *image.localColours)) : nullptr;
  // giflib takes the code size from the table's bits; with the global table
  // it reads them from the screen's table, which is written already, so
  // they may be lowered for this image to those its pixels need.
  const int bits = map ? map->BitsPerPixel : std::min(globalBits_, PixelBits(image));
  const int codeSize = std::max(2, bits);  // as giflib chooses it
  if (!map) gif_->SColorMap->BitsPerPixel = bits;
  bool ok = (image.localColours == nullptr || map != nullptr) && PutControl(gif_, delayHundredths, image.transparent) &&
            EGifPutImageDesc(gif_, image.left, image.top, image.width, image.height, false, map) == GIF_OK;
  gif_->SColorMap->BitsPerPixel = globalBits_;
  GifFreeMapObject(map);  // the image description holds its own copy
  ok = ok && (codes == Codes::kGiflib ? PutPixels(image) : PutCodes(image, codeSize, codes == Codes::kClearWhenWorse));
  failed_ = failed_ || !ok;
  return ok;
}

bool GifEncoder::PutPixels(const GifImage& image) {
  bool ok = true;
  for (int y = 0; ok && y < image.height; ++y) {
    // giflib takes the row through a non-const pointer but only reads it.
    auto* row = const_cast<GifPixelType*>(image.pixels + static_cast<size_t>(y) * static_cast<size_t>(image.width));
    ok = EGifPutLine(gif_, row, image.width) == GIF_OK;
  }
  return ok;
}

// EGifPutImageDesc has written the code size; the codes follow as they are,
// block by block, and a null block ends them.
bool GifEncoder::PutCodes(const GifImage& image, int codeSize, bool clearWhenWorse) {
  std::vector<uint8_t> blocks = LzwKeepingFullTable(
      image.pixels, static_cast<size_t>(image.width) * static_cast<size_t>(image.height), codeSize, clearWhenWorse);
  bool ok = true;
  for (size_t at = 0; ok && at < blocks.size(); at += blocks[at] + 1u) {
    ok = (at == 0 ? EGifPutCode(gif_, codeSize, &blocks[at]) : EGifPutCodeNext(gif_, &blocks[at])) == GIF_OK;
  }
  return ok && EGifPutCodeNext(gif_, nullptr) == GIF_OK;
}

std::vector<uint8_t> GifEncoder::Finish() {
  int error = 0;
  bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
  gif_ = nullptr;
  // Closing writes the trailer byte, so the bytes are complete only once it has succeeded.
  if (failed_ || !closed) bytes_.clear();
  return std::move(bytes_);
}

}  // namespace bvhost
