// Constants of the FLIC file format, as the plug-in reads it.
#pragma once

#include <stdint.h>

namespace bv {
namespace flic {

enum : uint32_t {
  kMagicFli = 0xAF11,
  kMagicFlc = 0xAF12,
  kMagicOffset = 4,
  kFirstChunkOffset = 128,
  kChunkHeaderSize = 6,
  kFrameChunkType = 0xF1FA,
  kFramePreambleSize = 10,  // subchunk count and the reserved 8 bytes
  kSubchunkHeaderSize = 6,
};

// Subchunk kinds of a frame chunk.
enum Subchunk : uint32_t {
  kColor256 = 4,
  kDeltaFlc = 7,
  kColor64 = 11,
  kDeltaFli = 12,
  kBlack = 13,
  kByteRun = 15,
  kFliCopy = 16,
};

}  // namespace flic
}  // namespace bv
