// Opening and closing an animation: the header, the frame delay, the chunks
// the file holds and the buffers sized for them.
#include "chunk_scan.h"
#include "file_length.h"
#include "flic_format.h"
#include "flic_readers.h"
#include "host_calls.h"
#include "plugin_api.h"
#include "byte_routines.h"

namespace bv {
namespace {

const char kFormatFlc[] = "FLC";
const char kFormatFli[] = "FLI";

// FLI speeds count 1/70 s; the product wraps as a signed 32-bit value.
int32_t DelayFromSpeed(uint32_t speed, bool isFlc) {
  if (isFlc) return static_cast<int32_t>(speed);
  int32_t product = static_cast<int32_t>(speed * 1000u);
  return product / 70;
}

// Reads magic, geometry and speed. False for a file that is no FLIC or whose
// header is cut short.
bool ReadHeader(AnimHandle* anim) {
  bvos_Seek(anim->file, flic::kMagicOffset, dos::kFromStart);
  CheckedReader in = {anim->file, false};
  uint32_t magic = in.Word16();
  if (in.atEnd || (magic != flic::kMagicFli && magic != flic::kMagicFlc)) return false;
  anim->isFlc = magic == flic::kMagicFlc ? 1 : 0;
  anim->frameCount = static_cast<int32_t>(in.Word16());
  anim->width = static_cast<int32_t>(in.Word16());
  anim->height = static_cast<int32_t>(in.Word16());
  anim->depth = static_cast<int32_t>(in.Word16());
  in.Word16();  // flags
  if (anim->depth == 0) anim->depth = 8;
  anim->delay = DelayFromSpeed(in.Long32(), anim->isFlc != 0);
  return !in.atEnd;
}

AnimHandle* Refuse(AnimHandle* anim) {
  bvos_Close(anim->file);
  if (anim->chunkBuf != nullptr) pure_free(anim->chunkBuf);
  pure_free(anim);
  return nullptr;
}

void Report(const AnimHandle* anim, AnimInfo* info) {
  info->set(AnimInfo::kWidth, anim->width);
  info->set(AnimInfo::kHeight, anim->height);
  info->set(AnimInfo::kFrameCount, anim->frameCount);
  info->set(AnimInfo::kCleared4, 0);
  info->set(AnimInfo::kCleared5, 0);
  if (HostReportsDepth()) info->set(AnimInfo::kDepth, anim->depth);
}

}  // namespace

AnimHandle* OpenAnim(const char* name, AnimInfo* info) {
  AnimHandle* anim = static_cast<AnimHandle*>(pure_calloc(sizeof(AnimHandle), 1));
  if (anim == nullptr) return nullptr;
  Word first = bvver > 5 ? info->firstOpenValue() : 0;
  Word second = bvver > 9 ? info->secondOpenValue() : 0;
  anim->file = bvos_Open(name, 0, first, second);
  if (anim->file == 0) {
    pure_free(anim);
    return nullptr;
  }
  if (!ReadHeader(anim) || anim->width == 0 || anim->height == 0) return Refuse(anim);
  // Chunks are framed by the file's length, not by where a seek past the
  // end would leave the file: that differs from host to host. Without
  // frames no chunk is read.
  anim->fileLength = anim->frameCount > 0 ? FindFileLength(anim->file) : flic::kLastPosition;
  bool reachable = FindFirstChunk(anim);
  RewindAnim(anim);
  uint32_t largest = 0;
  int32_t chunks = reachable ? ScanChunks(anim, &largest) : 0;
  // A file cut short plays the chunks it holds; one that holds none of its
  // frames is refused.
  if (chunks == 0 && anim->frameCount > 0) return Refuse(anim);
  anim->frameCount = chunks;
  RewindAnim(anim);
  // Never a zero-byte request. A body the file holds only in part gets a
  // buffer for what it holds.
  if (largest < flic::kFramePreambleSize) largest = flic::kFramePreambleSize;
  anim->chunkBuf = static_cast<uint8_t*>(pure_malloc(largest));
  if (anim->chunkBuf == nullptr) return Refuse(anim);
  anim->chunkBufSize = largest;
  size_t canvasSize = static_cast<size_t>(anim->width) * static_cast<size_t>(anim->height);
  anim->pixels = static_cast<uint8_t*>(pure_calloc(canvasSize, 1));
  if (anim->pixels == nullptr) return Refuse(anim);
  Report(anim, info);
  return anim;
}

void CloseAnim(AnimHandle* anim) {
  bvos_Close(anim->file);
  pure_free(anim->pixels);
  pure_free(anim->chunkBuf);
  pure_free(anim);
}

void RewindAnim(AnimHandle* anim) {
  bvos_Seek(anim->file, anim->firstChunk, dos::kFromStart);
  anim->chunkStart = static_cast<uint32_t>(anim->firstChunk);
  FillBytes(anim->palette, 0, sizeof(anim->palette));
  if (anim->pixels != nullptr) {
    FillBytes(anim->pixels, 0, static_cast<size_t>(anim->width) * static_cast<size_t>(anim->height));
  }
}

int32_t GetFrameDelay(AnimHandle* anim) { return anim->delay; }

const char* GetAnimFormat(AnimHandle* anim) { return anim->isFlc != 0 ? kFormatFlc : kFormatFli; }

}  // namespace bv
