#include "installer.h"
#include "program_entry.h"

// Started by the shell with the argument string, its length and SysBase;
// the command takes no arguments.
PROGRAM_ENTRY int SeglatchEntry(STRPTR, unsigned int, Library *SysBase)
{
    return RunSeglatch(SysBase);
}
