// The plug-in's state for one open animation.
#pragma once

#include "host_records.h"

namespace bv {

enum { kPaletteSize = 256 };

struct AnimHandle {
  HostFile file;        // open from OpenAnim until CloseAnim
  int32_t width;        // 0..65535, from the header
  int32_t height;       // 0..65535
  int32_t depth;        // bits per pixel; a stored 0 becomes 8
  int32_t nextFrame;    // chunks applied since the last rewind
  int32_t frameCount;   // 0..65535
  int32_t delay;        // milliseconds per frame
  int32_t isFlc;        // 1 for FLC, 0 for FLI
  uint8_t* pixels;      // width x height colour indices, never null while open
  uint8_t* chunkBuf;    // one frame-chunk body, never null while open
  PaletteEntry palette[kPaletteSize];       // working palette
  PaletteEntry framePalette[kPaletteSize];  // copy handed out with 8-bit frames
  uint32_t chunkBufSize;  // bytes available in chunkBuf
  int32_t firstChunk;     // file offset of chunk 0: 128, or after a prefix chunk there
  uint32_t fileLength;    // bytes the file holds; kLastPosition when its end gave no sign
  uint32_t chunkStart;    // file offset of chunk nextFrame, at most fileLength
};

}  // namespace bv
