// Calls a library function through its vector: vector n of a base is the
// function pointer stored at base - 8 * n, and the function takes its own
// arguments followed by the base. The argument types are given explicitly
// by the caller so they match the library function exactly.
#pragma once

#include "dos_exec.h"

inline APTR *VectorSlot(Library *base, int vector)
{
    return reinterpret_cast<APTR *>(reinterpret_cast<char *>(base) - 8 * vector);
}

// What the vector holds now; read once, as another task may change it.
inline APTR ReadVector(Library *base, int vector)
{
    return *static_cast<APTR volatile *>(VectorSlot(base, vector));
}

// Puts desired into the vector only if it still holds expected, in one
// locked instruction; false, and the vector untouched, if it did not.
inline bool SwapVector(Library *base, int vector, APTR expected, APTR desired)
{
    return __atomic_compare_exchange_n(VectorSlot(base, vector), &expected, desired, false, __ATOMIC_SEQ_CST,
                                       __ATOMIC_SEQ_CST);
}

template <typename Result, typename... Args>
inline Result CallLibrary(Library *base, int vector, Args... args)
{
    typedef Result (*Function)(Args..., Library *);
    Function function = reinterpret_cast<Function>(ReadVector(base, vector));
    return function(args..., base);
}
