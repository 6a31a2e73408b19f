// The truth target's input: a script that describes an animation (canvas,
// frames, palette and pixel changes) and how the writer encodes each frame.
// It is a sequence of fixed-size byte records, so that any bytes are a
// script and a seed is easy to write; an exhausted input reads as zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bytes.h"

namespace flictruth {

using flicwriter::Bytes;

enum HeaderFlag : uint8_t {
  kFlc = 1,             // else FLI
  kPrefix = 2,          // a prefix chunk at byte 128
  kCutShort = 4,        // the file ends at the place that cutChunk and cutOffset choose
  kTrailingChunk = 8,   // a frame chunk after the last frame that the header does not count
  kWide = 16,           // 200 to 710 pixels wide, else 1 to 40
};

struct ScriptHeader {
  uint8_t flags;
  uint8_t width;
  uint8_t height;
  uint8_t frames;
  uint8_t speed;
  uint8_t prefixLength;
  uint8_t cutChunk;   // the header, the prefix, each chunk in turn
  uint8_t cutOffset;  // below 0x80: within the first 8 bytes of that place; else spread over it
};

// How a frame's pixel change is written.
enum class PixelCoding : uint8_t {
  kDeltaFlc,              // no subchunk when the pixels stay
  kDeltaFli,
  kByteRun,
  kFliCopy,
  kFliCopyPart,           // only up to the last changed pixel
  kBlackThenDeltaFlc,
  kOverdrawnThenBlack,    // FLI_COPY of noise, BLACK, then DELTA_FLI from the blank canvas
  kSplitDeltas,           // DELTA_FLI for the upper lines, then DELTA_FLC for the rest
};

// How a palette change is written; COLOR_64 keeps 6 bits of each component.
enum class PaletteCoding : uint8_t { kColor256Changes, kColor64Changes, kColor256Whole, kColor64Whole };

enum FrameFlag : uint8_t {
  kPaletteLast = 1,      // the palette subchunk after the pixel subchunks
  kUnknownSubchunk = 2,  // a subchunk of a kind the decoder passes over, first
  kForeignChunk = 4,     // a frame that changes nothing: a chunk of another type
};

struct FrameHeader {
  uint8_t coding;   // bits 0-2 PixelCoding, bits 3-4 PaletteCoding, bits 5-7 FrameFlag
  uint8_t changes;  // bits 0-2: 0 to 4 change records follow; bits 3-5 Damage, bits 6-7 its amount - 1
};

// Damage done to the frame chunk's last subchunk (its first, for
// kFirstShort), by an amount of 1 to 4.
enum class Damage : uint8_t {
  kNone,
  kPadded,     // its size runs past its data, padding bytes between: the data end before the size
  kShort,      // its size ends before its data: the last packets straddle or pass the end
  kPastBody,   // its size runs past the frame chunk's body, which ends with the data
  kCountUp,    // its line count (DELTA_FLC, DELTA_FLI) or packet count (colours) is larger than the data
  kCountDown,  // and smaller
  kFirstShort, // the first subchunk loses its last bytes: it reads on into the next one's header
  kNone7,
};

enum class ChangeKind : uint8_t { kFill, kNoise, kPixel, kLines, kWhole, kColours };

// What each kind makes of x, y, w, h and value is in scripted_pictures.cpp.
struct Change {
  uint8_t kind;
  uint8_t x, y, w, h;
  uint8_t value;
};

struct FrameScript {
  FrameHeader header;
  std::vector<Change> changes;

  PixelCoding pixels() const { return static_cast<PixelCoding>(header.coding & 7); }
  Damage damage() const { return static_cast<Damage>((header.changes >> 3) & 7); }
  int damageAmount() const { return 1 + (header.changes >> 6); }
  PaletteCoding palette() const { return static_cast<PaletteCoding>((header.coding >> 3) & 3); }
  bool has(FrameFlag flag) const { return ((header.coding >> 5) & flag) != 0; }
};

struct AnimationScript {
  ScriptHeader header;
  std::vector<FrameScript> frames;

  bool has(HeaderFlag flag) const { return (header.flags & flag) != 0; }
  int width() const;
  int height() const;
};

// Reads a script from the front of data; *used tells how many bytes it took.
AnimationScript ReadScript(const uint8_t* data, size_t size, size_t* used);
// The bytes that ReadScript reads back as this script.
Bytes WriteScript(const AnimationScript& script);

uint8_t CodingByte(PixelCoding pixels, PaletteCoding palette, uint8_t frameFlags = 0);
// The changes byte of a frame header: the damage bits; the count is added by WriteScript.
uint8_t DamageBits(Damage damage, int amount);

}  // namespace flictruth
