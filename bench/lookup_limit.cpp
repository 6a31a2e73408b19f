// The lookup limit of 32-bit delivery: out[i] = palette[in[i]] over a frame,
// in the scalar and SIMD forms worth trying. Built with the module's flags
// into an object of its own, loaded like the module, so that only the loop
// differs. The SIMD forms are tried only where the CPU has them
// (paired_sides.cpp).
#include <stddef.h>
#include <stdint.h>

#include "pixel_kernels.h"

extern "C" {

void LookupPlain(const uint8_t* in, const uint32_t* palette, uint32_t* out, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = palette[in[i]];
}

// The module's scalar loop, four pixels per step, indexed.
void LookupIndexed4(const uint8_t* in, const uint32_t* palette, uint32_t* out, size_t count) {
  bv::ExpandColoursScalar(in, palette, out, count);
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

// The module's own SSE2 loops (plugin/pixel_kernels_sse2.cpp).
void LookupSse2(const uint8_t* in, const uint32_t* palette, uint32_t* out, size_t count) {
  bv::ExpandColoursSse2(in, palette, out, count);
}

void LookupSse2Streaming(const uint8_t* in, const uint32_t* palette, uint32_t* out, size_t count) {
  bv::ExpandColoursStreaming(in, palette, out, count);
}

// SSE2 in C: four colours gathered into one vector and stored at once, the
// indices of four pixels from one 32-bit load.
__attribute__((target("sse2"), force_align_arg_pointer)) void LookupSse2Vector(const uint8_t* in,
                                                                                const uint32_t* palette,
                                                                                uint32_t* out, size_t count) {
  typedef uint32_t Four __attribute__((vector_size(16), aligned(4)));
  const uint8_t* end = in + (count & ~static_cast<size_t>(7));
  while (in != end) {
    uint32_t w0, w1;
    __builtin_memcpy(&w0, in, 4);
    __builtin_memcpy(&w1, in + 4, 4);
    Four a = {palette[w0 & 0xFF], palette[w0 >> 8 & 0xFF], palette[w0 >> 16 & 0xFF], palette[w0 >> 24]};
    Four b = {palette[w1 & 0xFF], palette[w1 >> 8 & 0xFF], palette[w1 >> 16 & 0xFF], palette[w1 >> 24]};
    *reinterpret_cast<Four*>(out) = a;
    *reinterpret_cast<Four*>(out + 4) = b;
    in += 8;
    out += 8;
  }
  for (size_t i = 0; i < (count & 7); ++i) out[i] = palette[in[i]];
}

// AVX2: eight indices widened and the eight colours fetched by one gather.
__attribute__((target("avx2"), force_align_arg_pointer)) void LookupAvx2Gather(const uint8_t* in,
                                                                                const uint32_t* palette,
                                                                                uint32_t* out, size_t count) {
  const uint8_t* end = in + (count & ~static_cast<size_t>(7));
  if (in != end) {
    asm volatile(
        "1:\n\t"
        "vpmovzxbd (%[in]), %%ymm0\n\t"
        "vpcmpeqd %%ymm2, %%ymm2, %%ymm2\n\t"
        "vpgatherdd %%ymm2, (%[pal],%%ymm0,4), %%ymm1\n\t"
        "vmovdqu %%ymm1, (%[out])\n\t"
        "add $8, %[in]\n\t"
        "add $32, %[out]\n\t"
        "cmp %[end], %[in]\n\t"
        "jne 1b\n\t"
        "vzeroupper"
        : [in] "+r"(in), [out] "+r"(out)
        : [pal] "r"(palette), [end] "rm"(end)
        : "xmm0", "xmm1", "xmm2", "memory", "cc");
  }
  for (size_t i = 0; i < (count & 7); ++i) out[i] = palette[in[i]];
}

}
