// Bounded access for the chunk decoder: a reader over a chunk body and
// writers over the canvas and the palette. Every bound of the decoder lives
// here; the subchunk kinds read and write only through these types.
#pragma once

#include <stdint.h>

#include "byte_routines.h"
#include "host_records.h"
#include "work_meter.h"

namespace bv {

// Reads little-endian fields from a byte range. A read that would pass the
// end fails: it yields 0 (or null), consumes nothing more, and ok() turns
// false for good.
class BodyReader {
 public:
  BodyReader(const uint8_t* data, uint32_t size) : pos_(data), end_(data + size) {}

  bool ok() const { return ok_; }
  uint32_t remaining() const { return static_cast<uint32_t>(end_ - pos_); }

  uint8_t U8() { return Has(1) ? *pos_++ : 0; }

  uint16_t U16() {
    if (!Has(2)) return 0;
    uint16_t value = static_cast<uint16_t>(pos_[0] | pos_[1] << 8);
    pos_ += 2;
    return value;
  }

  int32_t S32() {
    if (!Has(4)) return 0;
    uint32_t value = pos_[0] | pos_[1] << 8 | pos_[2] << 16 | static_cast<uint32_t>(pos_[3]) << 24;
    pos_ += 4;
    return static_cast<int32_t>(value);
  }

  // The next n bytes, or null when fewer remain.
  const uint8_t* Take(uint32_t n) {
    if (!Has(n)) return nullptr;
    const uint8_t* start = pos_;
    pos_ += n;
    return start;
  }

  // A reader over the next n bytes, or over all that remain when fewer do;
  // this reader stays where it is.
  BodyReader Prefix(uint32_t n) const {
    uint32_t left = ok_ ? remaining() : 0;
    return BodyReader(pos_, n < left ? n : left);
  }

 private:
  bool Has(uint32_t n) {
    if (ok_ && remaining() >= n) {
      CountRead(n);
      return true;
    }
    CountRead(0);
    ok_ = false;
    return false;
  }

  const uint8_t* pos_;
  const uint8_t* end_;
  bool ok_ = true;
};

// The 8-bit canvas, addressed as line start plus column with no clipping to
// the line (a column past the row's end lies in the next row). Writes that
// would pass the end of the canvas are cut there.
class CanvasWriter {
 public:
  CanvasWriter(uint8_t* pixels, uint32_t width, uint32_t height)
      : pixels_(pixels), width_(width), height_(height), size_(width * height) {}

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }

  void Fill(uint32_t line, uint32_t column, uint8_t value, uint32_t count) {
    uint32_t offset;
    count = Room(line, column, count, &offset);
    if (count > kShortRun) {
      FillBytes(pixels_ + offset, value, count);
    } else {
      FillShort(pixels_ + offset, value * 0x01010101u, count);
    }
  }

  void Copy(uint32_t line, uint32_t column, const uint8_t* source, uint32_t count) {
    uint32_t offset;
    count = Room(line, column, count, &offset);
    if (count > kShortRun) {
      CopyBytes(pixels_ + offset, source, count);
    } else {
      CopyShort(pixels_ + offset, source, count);
    }
  }

  // Writes the two bytes a, b repeatedly, count times.
  void FillPairs(uint32_t line, uint32_t column, uint8_t a, uint8_t b, uint32_t count) {
    uint32_t offset;
    uint32_t bytes = Room(line, column, count * 2, &offset);
    FillShort(pixels_ + offset, (a | b << 8) * 0x00010001u, bytes);
  }

  void SetLastPixel(uint32_t line, uint8_t value) {
    if (width_ != 0) Fill(line, width_ - 1, value, 1);
  }

  void CopyToStart(const uint8_t* source, uint32_t count) { Copy(0, 0, source, count); }
  void Clear() {
    CountWritten(size_);
    FillBytes(pixels_, 0, size_);
  }

 private:
  // How many of count bytes fit from line start + column on; sets *offset.
  uint32_t Room(uint32_t line, uint32_t column, uint32_t count, uint32_t* offset) const {
    uint32_t room = Fit(line, column, count, offset);
    CountWritten(room);
    return room;
  }

  uint32_t Fit(uint32_t line, uint32_t column, uint32_t count, uint32_t* offset) const {
    *offset = 0;
    if (line >= height_) return 0;
    uint32_t lineStart = line * width_;
    uint32_t left = size_ - lineStart;
    if (column >= left) return 0;
    *offset = lineStart + column;
    left -= column;
    return count < left ? count : left;
  }

  // Runs up to this length are written in place, four bytes at a time;
  // longer ones go to memset and memcpy, whose start-up costs more.
  enum { kShortRun = 64 };

  // Stores the 4-byte pattern over n bytes; a last partial word takes the
  // pattern's first bytes, so a two-byte pattern stays in step.
  static void FillShort(uint8_t* out, uint32_t pattern, uint32_t n) {
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) __builtin_memcpy(out + i, &pattern, 4);
    for (; i < n; ++i, pattern >>= 8) out[i] = static_cast<uint8_t>(pattern);
  }

  // The chunk buffer and the canvas are separate blocks: no overlap.
  static void CopyShort(uint8_t* out, const uint8_t* in, uint32_t n) {
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) __builtin_memcpy(out + i, in + i, 4);
    for (; i < n; ++i) out[i] = in[i];
  }

  uint8_t* pixels_;
  uint32_t width_;
  uint32_t height_;
  uint32_t size_;
};

// The 256 palette entries; a write at index 256 or beyond fails.
class PaletteWriter {
 public:
  explicit PaletteWriter(PaletteEntry* entries) : entries_(entries) {}

  bool Set(uint32_t index, PaletteEntry value) {
    CountWritten(1);
    if (index >= 256) return false;
    entries_[index] = value;
    return true;
  }

 private:
  PaletteEntry* entries_;
};

}  // namespace bv
