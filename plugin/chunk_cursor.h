// Bounded access for the chunk decoder: a reader over a chunk body and
// writers over the canvas and the palette. Every bound of the decoder lives
// here; the subchunk kinds read and write only through these types.
#pragma once

#include <stdint.h>

#include "byte_routines.h"
#include "host_records.h"
#include "work_meter.h"

namespace bv {

// n bytes taken from a body: the first `held` at data, then zeros, the
// part of a cut body that the file no longer holds. data is null when the
// take failed.
struct BodyBytes {
  const uint8_t* data;
  uint32_t held;
  uint32_t size;

  explicit operator bool() const { return data != nullptr; }
  uint8_t operator[](uint32_t i) const { return i < held ? data[i] : 0; }
};

// The own data that a reader holds from its position on, for a hot loop
// that keeps its position and end in registers: it checks once that a whole
// packet lies within them, then takes the packet's parts without more
// checks. BodyReader::Consume moves the reader on to where the span got.
class HeldSpan {
 public:
  HeldSpan(const uint8_t* pos, const uint8_t* end) : pos_(pos), end_(end) {}

  bool Holds(uint32_t n) const { return end_ - pos_ >= static_cast<ptrdiff_t>(n); }

  // The next n bytes, which Holds has found within the span.
  const uint8_t* Take(uint32_t n) {
    CountRead(n);
    const uint8_t* start = pos_;
    pos_ += n;
    return start;
  }
  uint8_t U8() { return *Take(1); }

 private:
  friend class BodyReader;
  const uint8_t* pos_;
  const uint8_t* end_;
};

// Reads little-endian fields from a byte range. A read that would pass the
// end fails: it yields 0 (or null), consumes nothing more, and ok() turns
// false for good.
//
// A body cut short by the end of the file keeps its length without holding
// all its zeros: the range has `size` bytes, of which the first `held` lie
// at data (the file's bytes and a pad of zeros after them) and the rest are
// zeros that only the reads named WithZeros see. The other reads fail there:
// the decoders that use them read units of at most flic::kZeroPad bytes, so a
// unit that starts in the file's bytes ends in the pad, and past the pad
// they would meet only zeros, which write nothing.
//
// A subchunk's reader also knows where the subchunk's own data end: Holds()
// tells whether bytes lie within them, and the reads may go on past them.
class BodyReader {
 public:
  BodyReader(const uint8_t* data, uint32_t size) : BodyReader(data, size, size) {}
  BodyReader(const uint8_t* data, uint32_t held, uint32_t size)
      : pos_(data), own_(data + held), end_(data + held), zeros_(size - held) {}

  bool ok() const { return ok_; }
  // Bytes left, the zeros past the held ones included.
  uint32_t remaining() const { return held() + zeros_; }

  // This reader with its own data ending n bytes on (n at most remaining()).
  BodyReader Owning(uint32_t n) const {
    BodyReader owning = *this;
    owning.own_ = pos_ + (n < held() ? n : held());
    owning.zerosAfterOwn_ = n < held() ? zeros_ : zeros_ - (n - held());
    return owning;
  }

  // Whether the next n bytes lie within the own data that are held.
  bool Holds(uint32_t n) const { return own_ - pos_ >= static_cast<ptrdiff_t>(n); }

  // The next n bytes, which Holds(n) has found within the own data.
  const uint8_t* TakeHeld(uint32_t n) {
    CountRead(n);
    const uint8_t* start = pos_;
    pos_ += n;
    return start;
  }

  // The held own data from here on (none once a read went past them), and
  // the move to where a span taken from this reader got.
  HeldSpan OwnHeld() const { return HeldSpan(pos_, own_ > pos_ ? own_ : pos_); }
  void Consume(const HeldSpan& span) { pos_ = span.pos_; }

  // Whether the next n bytes lie within the own data, zeros included.
  bool HoldsWithZeros(uint32_t n) const {
    if (ReadPastOwn()) return false;
    return n <= static_cast<uint32_t>(own_ - pos_) + (zeros_ - zerosAfterOwn_);
  }

  // Whether a read went past the own data, or failed at the end.
  bool ReadPastOwn() const { return !ok_ || pos_ > own_ || zeros_ < zerosAfterOwn_; }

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

  // U8 and Take with the zeros past the held bytes. Only the held bytes
  // count as read: the zeros are never touched.
  uint8_t U8WithZeros() { return TakeWithZeros(1)[0]; }

  BodyBytes TakeWithZeros(uint32_t n) {
    if (!ok_ || remaining() < n) {
      Fail();
      return BodyBytes{nullptr, 0, 0};
    }
    uint32_t fromHeld = n < held() ? n : held();
    CountRead(fromHeld);
    BodyBytes bytes = {pos_, fromHeld, n};
    pos_ += fromHeld;
    zeros_ -= n - fromHeld;
    return bytes;
  }

  // A reader over the next n bytes, or over all that remain when fewer do;
  // this reader stays where it is.
  BodyReader Prefix(uint32_t n) const {
    uint32_t left = ok_ ? remaining() : 0;
    uint32_t size = n < left ? n : left;
    return BodyReader(pos_, size < held() ? size : held(), size);
  }

  // A reader over the bytes from offset on, offset being at most remaining().
  BodyReader From(uint32_t offset) const {
    if (offset <= held()) return BodyReader(pos_ + offset, held() - offset, remaining() - offset);
    return BodyReader(end_, 0, remaining() - offset);
  }

 private:
  uint32_t held() const { return static_cast<uint32_t>(end_ - pos_); }

  // Reads within the own data take one comparison; the rest go on to the
  // end of the held bytes.
  bool Has(uint32_t n) {
    if (Holds(n)) {
      CountRead(n);
      return true;
    }
    if (ok_ && held() >= n) {
      CountRead(n);
      return true;
    }
    Fail();
    return false;
  }

  void Fail() {
    CountRead(0);
    ok_ = false;
    own_ = pos_;  // no later read succeeds
  }

  const uint8_t* pos_;
  const uint8_t* own_;  // the end of the own data that are held
  const uint8_t* end_;  // of the held bytes
  uint32_t zeros_;      // after them
  uint32_t zerosAfterOwn_ = 0;  // what zeros_ is once the own data are read
  bool ok_ = true;
};

// One line of the canvas from its start on, with no clipping to the line: a
// column past the row's end lies in the next row. The room is what is left
// to the canvas's end, and writes that would pass it are cut there. The line
// start is found once, so a packet costs one column check.
class LineWriter {
 public:
  LineWriter(uint8_t* start, uint32_t room) : start_(start), room_(room) {}

  void Fill(uint32_t column, uint8_t value, uint32_t count) {
    count = Room(&column, count);
    if (count > kShortRun) {
      FillBytes(start_ + column, value, count);
    } else {
      FillShort(start_ + column, value * 0x01010101u, count);
    }
  }

  void Copy(uint32_t column, const uint8_t* source, uint32_t count) {
    count = Room(&column, count);
    if (count > kShortRun) {
      CopyBytes(start_ + column, source, count);
    } else {
      CopyShort(start_ + column, source, count);
    }
  }

  // The source's held bytes, then its zeros.
  void Copy(uint32_t column, BodyBytes source) {
    uint32_t count = Room(&column, source.size);
    uint32_t fromHeld = count < source.held ? count : source.held;
    CopyBytes(start_ + column, source.data, fromHeld);
    FillBytes(start_ + column + fromHeld, 0, count - fromHeld);
  }

  // Writes the two bytes a, b repeatedly, count times.
  void FillPairs(uint32_t column, uint8_t a, uint8_t b, uint32_t count) {
    uint32_t bytes = Room(&column, count * 2);
    uint8_t* out = start_ + column;
    if (bytes & 1) out[--bytes] = a;  // cut by the canvas end within a word: its first byte
    FillShort(out, (a | b << 8) * 0x00010001u, bytes);
  }

 private:
  // How many of count bytes fit from the column on; a column past the room
  // becomes 0, with nothing to write.
  uint32_t Room(uint32_t* column, uint32_t count) const {
    uint32_t room = Fit(column, count);
    CountWritten(room);
    return room;
  }

  uint32_t Fit(uint32_t* column, uint32_t count) const {
    if (*column >= room_) {
      *column = 0;
      return 0;
    }
    uint32_t left = room_ - *column;
    return count < left ? count : left;
  }

  // Runs up to this length are written in place; longer ones go to memset
  // and memcpy, whose start-up costs more.
  enum { kShortRun = 64 };

  static uint32_t Load4(const uint8_t* in) {
    uint32_t value;
    __builtin_memcpy(&value, in, 4);
    return value;
  }
  static uint32_t Load2(const uint8_t* in) {
    uint16_t value;
    __builtin_memcpy(&value, in, 2);
    return value;
  }
  static void Store4(uint8_t* out, uint32_t value) { __builtin_memcpy(out, &value, 4); }
  static void Store2(uint8_t* out, uint32_t value) {
    uint16_t low = static_cast<uint16_t>(value);
    __builtin_memcpy(out, &low, 2);
  }

  // n bytes of the 4-byte pattern, eight bytes per step; the last step and
  // the stores of runs under eight bytes overlap the ones before instead of
  // a byte loop. Stores start at even offsets when n is even, so a two-byte
  // pattern (always an even n) stays in step.
  static void FillShort(uint8_t* out, uint32_t pattern, uint32_t n) {
    if (n > 8) {
      uint32_t last = n - 8;
      for (uint32_t i = 0; i < last; i += 8) {
        Store4(out + i, pattern);
        Store4(out + i + 4, pattern);
      }
      Store4(out + last, pattern);
      Store4(out + last + 4, pattern);
    } else if (n >= 4) {
      Store4(out, pattern);
      Store4(out + n - 4, pattern);
    } else if (n >= 2) {
      Store2(out, pattern);
      Store2(out + n - 2, pattern);
    } else if (n == 1) {
      out[0] = static_cast<uint8_t>(pattern);
    }
  }

  // The same steps for a copy. The chunk buffer and the canvas are separate
  // blocks: no overlap between them.
  static void CopyShort(uint8_t* out, const uint8_t* in, uint32_t n) {
    if (n > 8) {
      uint32_t last = n - 8;
      for (uint32_t i = 0; i < last; i += 8) {
        Store4(out + i, Load4(in + i));
        Store4(out + i + 4, Load4(in + i + 4));
      }
      Store4(out + last, Load4(in + last));
      Store4(out + last + 4, Load4(in + last + 4));
    } else if (n >= 4) {
      Store4(out, Load4(in));
      Store4(out + n - 4, Load4(in + n - 4));
    } else if (n >= 2) {
      Store2(out, Load2(in));
      Store2(out + n - 2, Load2(in + n - 2));
    } else if (n == 1) {
      out[0] = in[0];
    }
  }

  uint8_t* start_;
  uint32_t room_;
};

// The 8-bit canvas as lines, and as one block for FLI_COPY and BLACK.
class CanvasWriter {
 public:
  CanvasWriter(uint8_t* pixels, uint32_t width, uint32_t height)
      : pixels_(pixels), width_(width), height_(height), size_(width * height) {}

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }

  // The same lines with no room at all: a decode onto it reads exactly what
  // it would read onto this canvas, and writes nothing.
  CanvasWriter Unwritten() const {
    CanvasWriter unwritten = *this;
    unwritten.size_ = 0;
    return unwritten;
  }

  // Line `line`; a line at or past the height has no room.
  LineWriter Line(uint32_t line) const {
    uint32_t lineStart = line * width_;
    if (line >= height_ || lineStart >= size_) return LineWriter(pixels_, 0);
    return LineWriter(pixels_ + lineStart, size_ - lineStart);
  }

  void SetLastPixel(uint32_t line, uint8_t value) {
    if (width_ != 0) Line(line).Fill(width_ - 1, value, 1);
  }

  void CopyToStart(BodyBytes source) { Line(0).Copy(0, source); }
  void Clear() {
    CountWritten(size_);
    FillBytes(pixels_, 0, size_);
  }

 private:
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
