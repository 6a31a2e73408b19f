// The skip/count packet shared by DELTA_FLI (units of one byte) and
// DELTA_FLC (units of one two-byte word).
#pragma once

#include <cstdint>

#include "bytes.h"

namespace flicwriter {

// count > 0: data holds the count units to copy. count < 0: data holds the
// one unit written -count times. The count byte is (uint8_t)count, and data
// is written as given, so a packet may also disagree with its count.
struct Packet {
  uint8_t skip = 0;
  int count = 0;
  Bytes data;
};

inline void AppendPacket(Bytes& out, const Packet& packet) {
  PutU8(out, packet.skip);
  PutU8(out, static_cast<uint8_t>(packet.count));
  Append(out, packet.data);
}

}  // namespace flicwriter
