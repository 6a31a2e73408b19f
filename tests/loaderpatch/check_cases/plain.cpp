/*
 * The smallest case: its entry ignores the arguments and returns 0.
 */
#include "program_entry.h"

PROGRAM_ENTRY int Entry(char *, unsigned int, void *)
{
    return 0;
}
