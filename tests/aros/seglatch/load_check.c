#include "load_check.h"

#include <dos/dos.h>
#include <proto/dos.h>
#include <stdio.h>

#include "vortan_record.h"

/* Loader processes that cpuloop starts on other CPUs call this too; they
   never opened the C library, so it uses none of its functions but on the
   wrong path. */
static int SameText(const char *a, const char *b)
{
    while (*a && *a == *b)
        a++, b++;
    return *a == *b;
}

static int RoutedRight(const struct VortanRecord *record, const char *fullPath)
{
    return record->handoffs == 1 && record->length == 0xFFFFFFFFu && record->marker == HANDOFF_MARKER &&
           SameText(record->path, fullPath);
}

void CopyText(char *to, const char *text)
{
    while ((*to++ = *text++))
        ;
}

void LoadOnce(const char *name, const char *fullPath, int routable, struct LoadCounts *counts)
{
    LoadOnceThrough(NULL, name, fullPath, routable, counts);
}

void LoadOnceThrough(APTR loader, const char *name, const char *fullPath, int routable, struct LoadCounts *counts)
{
    typedef BPTR (*LoadSegFunction)(CONST_STRPTR name, struct DosLibrary *base);
    BPTR segments = loader ? ((LoadSegFunction)loader)((CONST_STRPTR)name, DOSBase) : LoadSeg((CONST_STRPTR)name);
    LONG error = segments ? 0 : IoErr();
    struct VortanRecord *record = FindVortanRecord(segments);
    int right;
    counts->loads++;
    if (record) {
        right = routable && RoutedRight(record, fullPath);
        counts->routed += right;
    } else if (!segments && error == ERROR_NO_FREE_STORE) {
        counts->nomem++;
        right = 1;
    } else {
        right = fullPath[0] ? segments != 0 || routable : segments == 0;
        counts->system += right;
    }
    if (!right) {
        counts->wrong++;
        if (!counts->firstWrong[0])
            snprintf(counts->firstWrong, sizeof(counts->firstWrong), "%s gave %s%s", name,
                     record ? "Vortan with path " : "", record ? record->path : (segments ? "a program" : "nothing"));
    }
    if (segments)
        UnLoadSeg(segments);
}

void FullPathOf(const char *name, char *path)
{
    BPTR lock = Lock((CONST_STRPTR)name, ACCESS_READ);
    path[0] = 0;
    if (lock) {
        NameFromLock(lock, (STRPTR)path, 256);
        UnLock(lock);
    }
}
