// Calls through a library vector from test code, as a program would: the
// vector is read at a moment when no other task holds Forbid, and the
// platform's hook may hold the caller between that read and the call.
#pragma once

#include "sim_platform.h"

template <typename Result, typename... Args>
Result CallVector(Library *base, int vector, Args... args)
{
    typedef Result (*Function)(Args..., Library *);
    APTR *slot = reinterpret_cast<APTR *>(reinterpret_cast<char *>(base) - 8 * vector);
    Platform &platform = PlatformOf(base);
    APTR function = platform.Gate().ReadVector(CurrentTask(), slot);
    if (platform.before_vector_call)
        platform.before_vector_call(function);
    return reinterpret_cast<Function>(function)(args..., base);
}

inline BPTR LoadSeg(Library *DOSBase, const char *name)
{
    return CallVector<BPTR, const char *>(DOSBase, dos_vector::LoadSeg, name);
}

inline void UnLoadSeg(Library *DOSBase, BPTR segments)
{
    CallVector<void, BPTR>(DOSBase, dos_vector::UnLoadSeg, segments);
}
