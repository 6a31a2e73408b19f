// The one reader of the reference decoder: one byte at a time from a place
// in a frame chunk's body. Of the bytes from there to the body's end, the
// first `own` are the subchunk's own data (up to the next subchunk header).
//
// Some reads may go on past the own data, up to the body's end; a read past
// the body's end fails, yields 0, and every later read fails too. A
// subchunk whose reads went past its own data, or failed, is the last one
// the walk applies in its frame. Reads that must lie within the own data ask
// OwnHolds first and are not made when it says no.
#pragma once

#include <cstdint>

#include "body.h"

namespace flicref {

class BodyReader {
 public:
  BodyReader(const Body& body, uint64_t from, uint64_t own) : body_(body), pos_(from), ownEnd_(from + own) {}

  uint8_t Byte() {
    if (failed_ || pos_ >= body_.length) {
      failed_ = true;
      return 0;
    }
    return body_.At(pos_++);
  }

  // Little-endian; 0 when a byte of it could not be read.
  uint16_t Word() {
    uint16_t low = Byte();
    uint16_t high = Byte();
    return failed_ ? 0 : static_cast<uint16_t>(low | high << 8);
  }

  int32_t Long() {
    uint32_t low = Word();
    uint32_t high = Word();
    return failed_ ? 0 : static_cast<int32_t>(low | high << 16);
  }

  // Reads n bytes whose values are not needed.
  void Skip(uint64_t n) {
    if (failed_ || n > body_.length - pos_) {
      failed_ = true;
      return;
    }
    pos_ += n;
  }

  // Whether the next n bytes lie within the own data.
  bool OwnHolds(uint64_t n) const { return !failed_ && pos_ <= ownEnd_ && n <= ownEnd_ - pos_; }

  bool ReadPastOwn() const { return failed_ || pos_ > ownEnd_; }
  bool Failed() const { return failed_; }

  // Whether the next byte lies past the end of the file: all that follows is zeros.
  bool AtZerosPastFile() const { return body_.PastFile(pos_); }

  // Ends the reading as a read past the body's end would.
  void GiveUp() { failed_ = true; }

 private:
  const Body& body_;
  uint64_t pos_;
  uint64_t ownEnd_;
  bool failed_ = false;
};

}  // namespace flicref
