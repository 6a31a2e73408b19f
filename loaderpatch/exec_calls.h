// The exec.library functions the command calls.
#pragma once

#include "library_call.h"

// Returns null on failure; version 0 accepts any version.
inline Library *OpenLibrary(CONST_STRPTR name, ULONG version, Library *SysBase)
{
    return CallLibrary<Library *, CONST_STRPTR, ULONG>(SysBase, exec_vector::OpenLibrary, name, version);
}

// Balances one successful OpenLibrary.
inline void CloseLibrary(Library *library, Library *SysBase)
{
    CallLibrary<void, Library *>(SysBase, exec_vector::CloseLibrary, library);
}

// Recomputes a library's checksum over its vectors once it is marked changed.
inline void SumLibrary(Library *library, Library *SysBase)
{
    CallLibrary<void, Library *>(SysBase, exec_vector::SumLibrary, library);
}

// Stops task switching until the matching Permit. Calls nest, so each needs its own Permit.
inline void Forbid(Library *SysBase)
{
    CallLibrary<void>(SysBase, exec_vector::Forbid);
}

inline void Permit(Library *SysBase)
{
    CallLibrary<void>(SysBase, exec_vector::Permit);
}

// Sleeps until at least one of the given signals arrives, then returns those that did and clears
// them.
inline ULONG Wait(ULONG signals, Library *SysBase)
{
    return CallLibrary<ULONG, ULONG>(SysBase, exec_vector::Wait, signals);
}

// The size is pointer-sized on 64-bit AROS.
inline APTR AllocMem(IPTR size, ULONG requirements, Library *SysBase)
{
    return CallLibrary<APTR, IPTR, ULONG>(SysBase, exec_vector::AllocMem, size, requirements);
}

// size must be the one given to AllocMem, since exec keeps no record of it with the block.
inline void FreeMem(APTR memory, IPTR size, Library *SysBase)
{
    CallLibrary<void, APTR, IPTR>(SysBase, exec_vector::FreeMem, memory, size);
}

// Makes code just written to memory visible to instruction fetch.
inline void CacheClearU(Library *SysBase)
{
    CallLibrary<void>(SysBase, exec_vector::CacheClearU);
}
