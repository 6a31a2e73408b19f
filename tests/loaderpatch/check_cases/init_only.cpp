// A constructor alone: its table needs start-up code that the platform does
// not run, whether or not a destructor table comes with it.
#include "program_entry.h"

static int ready;

__attribute__((constructor)) static void Prepare()
{
    ready = 1;
}

PROGRAM_ENTRY int Entry(char *, unsigned int, void *)
{
    return ready;
}
