// The lookup limit of 32-bit delivery: out[i] = palette[in[i]] over a frame,
// in the scalar forms worth trying. Built with the module's flags into an
// object of its own, loaded like the module, so that only the loop differs.
#include <stddef.h>
#include <stdint.h>

extern "C" {

void LookupPlain(const uint8_t* in, const uint32_t* palette, uint32_t* out, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = palette[in[i]];
}

void LookupIndexed4(const uint8_t* in, const uint32_t* palette, uint32_t* out, size_t count) {
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    out[i] = palette[in[i]];
    out[i + 1] = palette[in[i + 1]];
    out[i + 2] = palette[in[i + 2]];
    out[i + 3] = palette[in[i + 3]];
  }
  for (; i < count; ++i) out[i] = palette[in[i]];
}

void LookupIndexed8(const uint8_t* in, const uint32_t* palette, uint32_t* out, size_t count) {
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    for (size_t k = 0; k < 8; ++k) out[i + k] = palette[in[i + k]];
  }
  for (; i < count; ++i) out[i] = palette[in[i]];
}

// Four indices from one 32-bit load, pointers walking to an end pointer.
void LookupWord4(const uint8_t* in, const uint32_t* palette, uint32_t* out, size_t count) {
  const uint8_t* end = in + (count & ~static_cast<size_t>(3));
  while (in != end) {
    uint32_t four;
    __builtin_memcpy(&four, in, 4);
    out[0] = palette[four & 0xFF];
    out[1] = palette[four >> 8 & 0xFF];
    out[2] = palette[four >> 16 & 0xFF];
    out[3] = palette[four >> 24];
    in += 4;
    out += 4;
  }
  for (size_t i = 0; i < (count & 3); ++i) out[i] = palette[in[i]];
}

// Pointers walking to an end pointer, four pixels per step.
void LookupPointer4(const uint8_t* in, const uint32_t* palette, uint32_t* out, size_t count) {
  const uint8_t* end = in + (count & ~static_cast<size_t>(3));
  while (in != end) {
    out[0] = palette[in[0]];
    out[1] = palette[in[1]];
    out[2] = palette[in[2]];
    out[3] = palette[in[3]];
    in += 4;
    out += 4;
  }
  for (size_t i = 0; i < (count & 3); ++i) out[i] = palette[in[i]];
}

}
