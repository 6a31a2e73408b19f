/*
 * Counts in a thread-local variable, which ordinary section addresses cannot reach.
 */
#include "program_entry.h"

thread_local int counter;

PROGRAM_ENTRY int Entry(char *, unsigned int, void *)
{
    return ++counter;
}
