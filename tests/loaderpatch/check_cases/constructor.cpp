// A constructor and a destructor at file scope: their tables would need
// start-up code that the platform does not run.
#include "program_entry.h"

static int ready;

__attribute__((constructor)) static void Prepare()
{
    ready = 1;
}

__attribute__((destructor)) static void Finish()
{
    ready = 0;
}

PROGRAM_ENTRY int Entry(char *, unsigned int, void *)
{
    return ready;
}
