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
  kPrefixChunkType = 0xF100,  // settings block; passed over when it stands at byte 128
  kFramePreambleSize = 10,  // subchunk count and the reserved 8 bytes
  kSubchunkHeaderSize = 6,
  // The last position a seek can name on the target, whose words are signed
  // 32-bit: a chunk reaching beyond it lies past the end of any file.
  kLastPosition = 0x7FFFFFFF,
  // Zeros held after the file's bytes of a body that the end of the file
  // cuts: the largest unit that BYTE_RUN, DELTA_FLI, DELTA_FLC and the
  // subchunk walk read at once (a DELTA_FLC copy of 127 words, its count
  // byte the last one the file holds).
  kZeroPad = 256,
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
