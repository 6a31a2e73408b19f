/*
 * Builds little-endian values from successive FGetC answers, low byte first; the checked forms
 * never clear atEnd, so one test covers several fields.
 */
#include "flic_readers.h"

#include "host_calls.h"

namespace bv {

int32_t ReadWord(HostFile file) {
  Word b0 = bvos_FGetC(file);
  Word b1 = bvos_FGetC(file);
  return static_cast<int32_t>(b0 + 256 * b1);
}

int32_t ReadLong(HostFile file) {
  uint32_t value = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    value += static_cast<uint32_t>(bvos_FGetC(file)) << shift;
  }
  return static_cast<int32_t>(value);
}

uint32_t CheckedReader::Byte() {
  Word b = bvos_FGetC(file);
  if (b < 0 || b > 255) {
    atEnd = true;
    return 0;
  }
  return static_cast<uint32_t>(b);
}

uint32_t CheckedReader::Word16() {
  // Read in its own statement: | leaves the order of its operands open, and the low byte comes
  // first.
  uint32_t b0 = Byte();
  return b0 | Byte() << 8;
}

uint32_t CheckedReader::Long32() {
  uint32_t low = Word16();
  return low | Word16() << 16;
}

}  // namespace bv
