// Byte buffers and little-endian appenders for building FLIC data.
#pragma once

#include <cstdint>
#include <vector>

namespace flicwriter {

using Bytes = std::vector<uint8_t>;

inline void PutU8(Bytes& out, uint8_t v) { out.push_back(v); }

inline void PutU16(Bytes& out, uint16_t v) {
  // Low byte first whatever the machine's own order: 0xAF12 is stored as 12 AF.
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutU32(Bytes& out, uint32_t v) {
  // The low half goes first, so 0x00000102 becomes 02 01 00 00.
  PutU16(out, static_cast<uint16_t>(v));
  PutU16(out, static_cast<uint16_t>(v >> 16));
}

inline void Append(Bytes& out, const Bytes& more) {
  out.insert(out.end(), more.begin(), more.end());
}

}  // namespace flicwriter
