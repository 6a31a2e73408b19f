// Built position-independent for the small code model: the code reaches its
// data RIP-relatively, a 32-bit distance from one section to another.
#include "program_entry.h"

static int counter;

PROGRAM_ENTRY int Entry(char *, unsigned int, void *)
{
    return ++counter;
}
