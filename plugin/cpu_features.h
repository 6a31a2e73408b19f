// What CPUID says about the processor, for choosing the frame loops.
#pragma once

#include <stdint.h>

namespace bv {

struct CpuId {
  bool present;       // the EFLAGS.ID bit can be changed, so CPUID exists
  uint32_t leaf1Edx;  // feature bits of CPUID leaf 1, 0 when there is no leaf 1
};

enum : uint32_t { kCpuFxsr = 1u << 24, kCpuSse2 = 1u << 26 };

CpuId ProbeCpuId();

}  // namespace bv
