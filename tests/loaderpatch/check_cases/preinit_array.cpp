// A function listed in .preinit_array, which only a dynamic linker's
// start-up runs.
#include "program_entry.h"

static int ready;

static void Prepare()
{
    ready = 1;
}

__attribute__((section(".preinit_array"), used)) static void (*const early[])() = {Prepare};

PROGRAM_ENTRY int Entry(char *, unsigned int, void *)
{
    return ready;
}
