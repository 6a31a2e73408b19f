/* What the stand-in C:Vortan records of its hand-off, and how a program that
   holds its segment list finds the record: the code starts with a short jump
   over the record's address. */
#ifndef AROSTEST_VORTAN_RECORD_H
#define AROSTEST_VORTAN_RECORD_H

#include <exec/types.h>

#define VORTAN_RECORD_MAGIC "VORTREC1"
#define HANDOFF_MARKER 0xFE00FE00FE00FE01ULL

struct VortanRecord {
    char magic[8];
    ULONG handoffs;
    ULONG length;
    UQUAD marker;
    char path[256];
};

/* The record of a loaded Vortan, or NULL when `segments` is another
   program. The loader puts a jump (movabs $x,%r11; jmp *%r11) at the start
   of a code hunk; it is followed to the code. */
static inline struct VortanRecord *FindVortanRecord(BPTR segments)
{
    const UBYTE *code;
    struct VortanRecord *record;
    if (!segments)
        return NULL;
    code = (const UBYTE *)BADDR(segments) + sizeof(BPTR);
    if (code[0] == 0x49 && code[1] == 0xBB)
        code = *(const UBYTE *const *)(code + 2);
    if (code[0] != 0xEB || code[1] != 0x08)
        return NULL;
    record = *(struct VortanRecord *const *)(code + 2);
    for (int i = 0; i < 8; i++)
        if (record->magic[i] != VORTAN_RECORD_MAGIC[i])
            return NULL;
    return record;
}

#endif
