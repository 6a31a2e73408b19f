/*
 * Defines the tests' switch record, inactive at start, loop pointers filled in.
 */
#include "kernel_switch.h"

bv::KernelSwitch bvkernelswitch = {0, 0, 0, 0, bv::ExpandColoursScalar, bv::ExpandColoursSse2,
                                   bv::ExpandColoursStreaming, bv::CopyBytesStreaming};
