// The choice of the frame loops, made once by InitPlugin from CPUID, and
// the two fills of a delivered frame that follow it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "host_records.h"

namespace bv {

enum DeliveryKernel : int32_t { kScalarKernel = 0, kSse2Kernel = 1 };

}  // namespace bv

// A fourth global besides bvcl, bvver and bvrev: the loops InitPlugin chose
// (a DeliveryKernel). Zero at load, so a module used before InitPlugin runs
// the scalar loops; like the others, only InitPlugin writes it.
extern "C" int32_t bvkernel;

namespace bv {

void ChooseDeliveryKernel();

void FillColourFrame(PaletteEntry* frame, const uint8_t* indices, const PaletteEntry* palette, size_t pixels);
void FillIndexFrame(uint8_t* frame, const uint8_t* indices, size_t pixels);

}  // namespace bv
