/*
 * Builds a GIF in memory by giving giflib a write callback that appends to the encoder's own byte
 * vector. Start opens the stream and writes the screen description and loop block; AddFrame then
 * writes a delay block, an image description with its palette, and the pixel rows. Finish closes
 * the stream and hands over the bytes. A failed frame is remembered, so Finish then returns
 * nothing rather than a broken file.
 */
#include "gif_encoding.h"

#include <gif_lib.h>

namespace bvhost {
namespace {

constexpr int kColours = 256;
constexpr int kColourBits = 8;
constexpr int kLargestDelay = 65535;  // hundredths of a second

// The NETSCAPE2.0 application block with loop count 0: loop for ever.
bool PutLoop(GifFileType* gif) {
  static const uint8_t kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  // Sub-block number 1, then the loop count in two bytes, low byte first.
  static const uint8_t kForever[] = {1, 0, 0};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kName, kName) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kForever, kForever) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutDelay(GifFileType* gif, int32_t delayMs) {
  GraphicsControlBlock control = {};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = GifDelayHundredths(delayMs);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType block[4];
  size_t length = EGifGCBToExtension(&control, block);
  return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block) == GIF_OK;
}

}  // namespace

int GifDelayHundredths(int32_t delayMs) {
  // The 64-bit sum keeps + 5 from overflowing near INT32_MAX. 44 ms gives 4 and 45 ms gives 5; 10
  // ms gives 1, which the next line raises to 2.
  int64_t hundredths = delayMs <= 0 ? 0 : (int64_t{delayMs} + 5) / 10;
  if (hundredths < kShortestGifDelay) return kShortestGifDelay;
  return hundredths > kLargestDelay ? kLargestDelay : static_cast<int>(hundredths);
}

std::unique_ptr<GifEncoder> GifEncoder::Start(int width, int height) {
  std::unique_ptr<GifEncoder> encoder(new GifEncoder(width, height));
  int error = 0;
  encoder->gif_ = EGifOpen(encoder.get(), Append, &error);
  if (encoder->gif_ == nullptr) return nullptr;
  // Selects GIF89a, the version that defines the extension blocks used for the loop and the
  // delays.
  EGifSetGifVersion(encoder->gif_, true);
  if (EGifPutScreenDesc(encoder->gif_, width, height, kColourBits, 0, nullptr) != GIF_OK || !PutLoop(encoder->gif_)) {
    return nullptr;
  }
  return encoder;
}

GifEncoder::GifEncoder(int width, int height) : width_(width), height_(height) {}

GifEncoder::~GifEncoder() {
  int error = 0;
  // Finish sets gif_ to null, so the handle is closed here only when Finish was not reached.
  if (gif_ != nullptr) EGifCloseFile(gif_, &error);
}

int GifEncoder::Append(GifFileType* gif, const uint8_t* data, int size) {
  auto* encoder = static_cast<GifEncoder*>(gif->UserData);
  encoder->bytes_.insert(encoder->bytes_.end(), data, data + size);
  // giflib compares this count with what it asked for; a smaller one would count as a write error.
  return size;
}

bool GifEncoder::AddFrame(const uint8_t* indices, const uint32_t* palette, int32_t delayMs) {
  GifColorType colours[kColours];
  for (int i = 0; i < kColours; ++i) {
    colours[i].Red = static_cast<GifByteType>(palette[i] >> 16);
    colours[i].Green = static_cast<GifByteType>(palette[i] >> 8);
    colours[i].Blue = static_cast<GifByteType>(palette[i]);
  }
  ColorMapObject* map = GifMakeMapObject(kColours, colours);
  // The delay block has to come before the image description it applies to.
  bool ok = map != nullptr && PutDelay(gif_, delayMs) &&
            EGifPutImageDesc(gif_, 0, 0, width_, height_, false, map) == GIF_OK;
  GifFreeMapObject(map);  // the image description holds its own copy
  for (int y = 0; ok && y < height_; ++y) {
    // giflib takes the row through a non-const pointer but only reads it.
    auto* row = const_cast<GifPixelType*>(indices + static_cast<size_t>(y) * static_cast<size_t>(width_));
    ok = EGifPutLine(gif_, row, width_) == GIF_OK;
  }
  failed_ = failed_ || !ok;
  return ok;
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
