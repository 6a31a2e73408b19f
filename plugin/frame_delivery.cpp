// Frame delivery: moves the decoding cursor to the requested frame and hands
// out a new buffer with the whole frame, 32-bit colours or 8-bit indices.
#include "byte_routines.h"
#include "delivery_kernel.h"
#include "host_calls.h"
#include "plugin_api.h"

namespace bv {
namespace {

const uint64_t kLargestBlock = 0xFFFFFFFFu;  // the target's size type

// Frame size in bytes, or 0 when it does not fit the target's size type.
size_t FrameBytes(const AnimHandle* anim, uint32_t bytesPerPixel) {
  uint64_t bytes = static_cast<uint64_t>(static_cast<uint32_t>(anim->width)) *
                   static_cast<uint32_t>(anim->height) * bytesPerPixel;
  return bytes > kLargestBlock ? 0 : static_cast<size_t>(bytes);
}

void SeekToFrame(AnimHandle* anim, int32_t index) {
  if (anim->nextFrame > index) {
    anim->nextFrame = 0;
    RewindAnim(anim);
  }
  while (anim->nextFrame < index) {
    DecodeFrameChunk(anim, anim->pixels, anim->palette);
    ++anim->nextFrame;
  }
  DecodeFrameChunk(anim, anim->pixels, anim->palette);
  ++anim->nextFrame;
}

}  // namespace

void* LoadFrame(AnimHandle* anim, int32_t index, FrameRequest* request) {
  // Chunks past the animation were never sized for; a negative index means frame 0.
  if (index >= anim->frameCount || anim->frameCount == 0) return nullptr;
  bool eightBit = request->wantsEightBit();
  size_t bytes = FrameBytes(anim, eightBit ? 1 : 4);
  if (bytes == 0) return nullptr;
  void* frame = pure_malloc(bytes);
  if (frame == nullptr) return nullptr;

  SeekToFrame(anim, index);
  size_t pixelCount = static_cast<size_t>(anim->width) * static_cast<size_t>(anim->height);
  if (eightBit) {
    FillIndexFrame(static_cast<uint8_t*>(frame), anim->pixels, pixelCount);
    CopyBytes(anim->framePalette, anim->palette, sizeof(anim->framePalette));
  } else {
    FillColourFrame(static_cast<PaletteEntry*>(frame), anim->pixels, anim->palette, pixelCount);
  }
  if (anim->nextFrame == anim->frameCount) {
    anim->nextFrame = 0;
    RewindAnim(anim);
  }
  if (HostReportsDepth()) {
    request->setDepth(anim->depth);
    if (eightBit) request->setPalette(anim->framePalette);
  }
  return frame;
}

void FreeFrame(void* frame) { pure_free(frame); }

}  // namespace bv
