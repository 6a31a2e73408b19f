// The dos.library functions the command calls.
#pragma once

#include "library_call.h"

// Returns zero on failure; any other result must be passed to Close once.
inline BPTR Open(CONST_STRPTR name, LONG mode, Library *DOSBase)
{
    return CallLibrary<BPTR, CONST_STRPTR, LONG>(DOSBase, dos_vector::Open, name, mode);
}

inline LONG Close(BPTR file, Library *DOSBase)
{
    return CallLibrary<LONG, BPTR>(DOSBase, dos_vector::Close, file);
}

// Returns the number of whole blocks read, not bytes. With a blocklen of 1 the two agree, so a
// file shorter than the request shows up as a smaller count.
inline LONG FRead(BPTR file, APTR buffer, ULONG blocklen, ULONG blocks, Library *DOSBase)
{
    return CallLibrary<LONG, BPTR, APTR, ULONG, ULONG>(DOSBase, dos_vector::FRead, file, buffer, blocklen, blocks);
}

// Returns zero when the object cannot be locked; any other result needs one UnLock.
inline BPTR Lock(CONST_STRPTR name, LONG mode, Library *DOSBase)
{
    return CallLibrary<BPTR, CONST_STRPTR, LONG>(DOSBase, dos_vector::Lock, name, mode);
}

inline void UnLock(BPTR lock, Library *DOSBase)
{
    CallLibrary<void, BPTR>(DOSBase, dos_vector::UnLock, lock);
}

// length is the full size of buffer, terminator included; a zero result means failure, for
// instance when the path does not fit.
inline LONG NameFromLock(BPTR lock, STRPTR buffer, LONG length, Library *DOSBase)
{
    return CallLibrary<LONG, BPTR, STRPTR, LONG>(DOSBase, dos_vector::NameFromLock, lock, buffer, length);
}

inline STRPTR FilePart(CONST_STRPTR path, Library *DOSBase)
{
    return CallLibrary<STRPTR, CONST_STRPTR>(DOSBase, dos_vector::FilePart, path);
}

inline LONG PutStr(CONST_STRPTR text, Library *DOSBase)
{
    return CallLibrary<LONG, CONST_STRPTR>(DOSBase, dos_vector::PutStr, text);
}

// Sleeps for ticks of 1/50 second, letting other tasks run meanwhile.
inline void Delay(ULONG ticks, Library *DOSBase)
{
    CallLibrary<void, ULONG>(DOSBase, dos_vector::Delay, ticks);
}
