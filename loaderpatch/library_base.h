// The words of a library base the command touches besides its vectors, as
// struct Library lays them out on 64-bit x86 AROS.
#pragma once

#include "dos_exec.h"

namespace library_field {
// lib_Flags, a byte, after the 32-byte node that opens every base.
const int FLAGS_OFFSET = 32;
}

const unsigned char LIBF_CHANGED = 1U << 1;  // a vector changed: the checksum is to be recomputed

inline void MarkLibraryChanged(Library *base)
{
    unsigned char *flags = reinterpret_cast<unsigned char *>(base) + library_field::FLAGS_OFFSET;
    __atomic_fetch_or(flags, LIBF_CHANGED, __ATOMIC_SEQ_CST);
}
