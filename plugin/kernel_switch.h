// Test builds only (FLIC_KERNEL_SWITCH defined): a record the tests write to
// make the module choose its frame loops as on another processor, and to
// move the size from which frames are stored past the cache. The shipped
// module has no such record.
#pragma once

#include <stdint.h>

#include "pixel_kernels.h"

namespace bv {

struct KernelSwitch {
  int32_t active;         // 0: the module probes the CPU and uses its own sizes
  int32_t cpuidPresent;   // what the EFLAGS.ID test finds
  uint32_t leaf1Edx;      // what CPUID leaf 1 answers in EDX
  uint32_t streamFrom;    // frames of this many bytes or more use streaming stores
  // The loops themselves, for tests of every length and alignment.
  void (*expandScalar)(const uint8_t*, const PaletteEntry*, PaletteEntry*, size_t);
  void (*expandSse2)(const uint8_t*, const PaletteEntry*, PaletteEntry*, size_t);
  void (*expandStreaming)(const uint8_t*, const PaletteEntry*, PaletteEntry*, size_t);
  void (*copyStreaming)(uint8_t*, const uint8_t*, size_t);
};

}  // namespace bv

#ifdef FLIC_KERNEL_SWITCH
extern "C" bv::KernelSwitch bvkernelswitch;
#endif
