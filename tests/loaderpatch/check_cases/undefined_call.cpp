/*
 * Calls a function it only declares, leaving an undefined symbol.
 */
#include "program_entry.h"

void ProvidedElsewhere();

PROGRAM_ENTRY int Entry(char *, unsigned int, void *)
{
    ProvidedElsewhere();
    return 0;
}
