// The platform enters a program at the first byte of its first segment; the
// linker script places this section first.
#pragma once

#define PROGRAM_ENTRY extern "C" __attribute__((section(".text.program_entry"), used))
