/*
 * Enters the emulator like a program start, with path as the argument string and marker in place
 * of SysBase.
 */
#include "replacement_loader.h"

void CallEmulatorEntry(APTR entry, STRPTR path, unsigned int length, IPTR marker)
{
    ProgramEntry start = reinterpret_cast<ProgramEntry>(entry);
    start(path, length, marker);
}
