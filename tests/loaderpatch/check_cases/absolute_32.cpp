// Built for the small code model: the table's address goes into 32-bit
// absolute fields (an immediate and a displacement), which resolve only
// when the program lies below 2 GiB.
#include "program_entry.h"

static int table[4] = {1, 2, 3, 4};

static __attribute__((noipa)) int Pick(const int *from, unsigned int index)
{
    return from[index & 3];
}

PROGRAM_ENTRY int Entry(char *, unsigned int length, void *)
{
    return Pick(table, length) + table[length & 1];
}
