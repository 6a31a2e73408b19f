/* Changes a library vector the way Seglatch does on SMP: a locked
   compare-and-exchange on the slot, then the library marked changed and
   summed, as SetFunction would leave it. */
#ifndef AROSTEST_VECTOR_SWAP_H
#define AROSTEST_VECTOR_SWAP_H

#include <exec/libraries.h>
#include <proto/exec.h>

static inline APTR *VectorSlot(struct Library *base, LONG offset)
{
    return (APTR *)((UBYTE *)base + offset);
}

/* Puts desired into the vector at offset if it still holds expected. */
static inline int SwapVector(struct Library *base, LONG offset, APTR expected, APTR desired)
{
    if (!__atomic_compare_exchange_n(VectorSlot(base, offset), &expected, desired, 0, __ATOMIC_SEQ_CST,
                                     __ATOMIC_SEQ_CST))
        return 0;
    __atomic_fetch_or(&base->lib_Flags, LIBF_CHANGED, __ATOMIC_SEQ_CST);
    SumLibrary(base);
    return 1;
}

#endif
