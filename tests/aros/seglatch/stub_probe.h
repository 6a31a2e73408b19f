/* What the SMP test programs read of a Seglatch entry stub, to count the
   calls that met it at the moments that matter: the stub's routing word
   lies two cache lines before its code and is cleared when the command
   leaves. A program must only use these on a vector value it knows to be a
   stub. Also the time stamp counter, the same on every CPU here. */
#ifndef AROSTEST_STUB_PROBE_H
#define AROSTEST_STUB_PROBE_H

#include <exec/types.h>

#define STUB_ROUTING_BEFORE_CODE 128

static inline APTR StubRouting(APTR code)
{
    return __atomic_load_n((APTR *)((UBYTE *)code - STUB_ROUTING_BEFORE_CODE), __ATOMIC_SEQ_CST);
}

static inline UQUAD Timestamp(void)
{
    ULONG low, high;
    __asm__ volatile("rdtsc" : "=a"(low), "=d"(high));
    return ((UQUAD)high << 32) | low;
}

#endif
