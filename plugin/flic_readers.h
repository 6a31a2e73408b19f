// Little-endian readers of FLIC header fields, a byte at a time through the host.
#pragma once

#include "host_records.h"

namespace bv {

// First byte + 256 x second byte; host results are combined unmasked.
int32_t ReadWord(HostFile file);
// b0 + 2^8 b1 + 2^16 b2 + 2^24 b3, as a signed 32-bit value.
int32_t ReadLong(HostFile file);

// The same readers for the open, which must notice the end of the file:
// a byte of -1 sets atEnd and reads as 0.
struct CheckedReader {
  HostFile file;
  bool atEnd;

  uint32_t Byte();
  uint32_t Word16();
  uint32_t Long32();
};

}  // namespace bv
