/* One LoadSeg and the check of its result, for the programs that load in a
   loop while Seglatch comes and goes. */
#ifndef AROSTEST_LOAD_CHECK_H
#define AROSTEST_LOAD_CHECK_H

#include <exec/types.h>

struct LoadCounts {
    long loads, routed, system, nomem, wrong;
    char firstWrong[300];
};

/* Loads name once: a plain program must load as itself; a routable one
   must give either the stand-in Vortan, handed fullPath exactly once, or
   what the system loader makes of it. A name that names no file must give
   nothing. A load that fails for want of memory is counted apart. */
void LoadOnce(const char *name, const char *fullPath, int routable, struct LoadCounts *counts);
/* The same through loader, a function read from vector 25 (null: LoadSeg). */
void LoadOnceThrough(APTR loader, const char *name, const char *fullPath, int routable, struct LoadCounts *counts);

/* strcpy for processes that never opened the C library. */
void CopyText(char *to, const char *text);

/* The full path NameFromLock gives for name, "" when it does not lock. */
void FullPathOf(const char *name, char *path);

#endif
