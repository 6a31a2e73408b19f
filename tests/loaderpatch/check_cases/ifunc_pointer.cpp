// The address of an indirect function: the relocation names a resolver's
// symbol, whose result only a dynamic linker would compute.
#include "program_entry.h"

static int Plain()
{
    return 1;
}

extern "C" int (*ResolveChoice())()
{
    return Plain;
}

extern "C" int Choice() __attribute__((ifunc("ResolveChoice")));

int (*volatile chosen)() = Choice;

PROGRAM_ENTRY int Entry(char *, unsigned int, void *)
{
    return chosen();
}
