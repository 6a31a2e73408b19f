#include "delivery_kernel.h"

#include "byte_routines.h"
#include "cpu_features.h"
#include "kernel_switch.h"
#include "pixel_kernels.h"

int32_t bvkernel;

namespace bv {
namespace {

// Frames from these sizes on are written with streaming stores: beyond them
// ordinary stores only push the frame through the caches (bench/README.md).
const size_t kStreamColoursFrom = 2u << 20;
const size_t kStreamIndicesFrom = 2u << 20;

CpuId Probe() {
#ifdef FLIC_KERNEL_SWITCH
  if (bvkernelswitch.active) return CpuId{bvkernelswitch.cpuidPresent != 0, bvkernelswitch.leaf1Edx};
#endif
  return ProbeCpuId();
}

size_t StreamFrom(size_t shippedSize) {
#ifdef FLIC_KERNEL_SWITCH
  if (bvkernelswitch.active) return bvkernelswitch.streamFrom;
#endif
  return shippedSize;
}

}  // namespace

void ChooseDeliveryKernel() {
  CpuId id = Probe();
  // FXSR too: an SSE2 processor has it, and a system that enables SSE saves
  // the registers with it.
  bool sse2 = id.present && (id.leaf1Edx & (kCpuSse2 | kCpuFxsr)) == (kCpuSse2 | kCpuFxsr);
  bvkernel = sse2 ? kSse2Kernel : kScalarKernel;
}

void FillColourFrame(PaletteEntry* frame, const uint8_t* indices, const PaletteEntry* palette, size_t pixels) {
  if (bvkernel != kSse2Kernel) {
    ExpandColoursScalar(indices, palette, frame, pixels);
  } else if (pixels * sizeof(PaletteEntry) >= StreamFrom(kStreamColoursFrom)) {
    ExpandColoursStreaming(indices, palette, frame, pixels);
  } else {
    ExpandColoursSse2(indices, palette, frame, pixels);
  }
}

void FillIndexFrame(uint8_t* frame, const uint8_t* indices, size_t pixels) {
  if (bvkernel == kSse2Kernel && pixels >= StreamFrom(kStreamIndicesFrom)) {
    CopyBytesStreaming(frame, indices, pixels);
  } else {
    CopyBytes(frame, indices, pixels);
  }
}

}  // namespace bv
