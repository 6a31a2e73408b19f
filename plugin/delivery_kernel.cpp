#include "delivery_kernel.h"

#include "byte_routines.h"
#include "cpu_features.h"
#include "kernel_switch.h"
#include "pixel_kernels.h"

int32_t bvkernel;

namespace bv {
namespace {

// Frames from these sizes on are written with streaming stores: in paired
// runs they won on 3840x2160 frames (8 MB of indices, 33 MB of colours) and
// did not on 1920x1080 ones (bench/README.md). Below them ordinary stores
// also leave the frame in the cache for the host.
const size_t kStreamColoursFrom = 16u << 20;
const size_t kStreamIndicesFrom = 4u << 20;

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
