/* loadloop ID SECONDS PLAIN ROUTED...
   At priority -1, calls LoadSeg in a loop for SECONDS: the PLAIN program
   must always load as itself; each ROUTED one must give either the stand-in
   Vortan, handed the program's full path exactly once, or (once Seglatch has
   ended) what the system loader makes of it. Prints one summary line. */
#include <dos/dos.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vortan_record.h"

struct Counts { long loads, routed, system, wrong; };

static LONG Seconds(void)
{
    struct DateStamp now;
    DateStamp(&now);
    return now.ds_Minute * 60 + now.ds_Tick / TICKS_PER_SECOND;
}

static int RoutedRight(const struct VortanRecord *record, const char *fullPath)
{
    return record->handoffs == 1 && record->length == 0xFFFFFFFFu && record->marker == HANDOFF_MARKER &&
           strcmp(record->path, fullPath) == 0;
}

static void LoadOnce(const char *name, const char *fullPath, int routable, struct Counts *counts, char *firstWrong)
{
    BPTR segments = LoadSeg((CONST_STRPTR)name);
    struct VortanRecord *record = FindVortanRecord(segments);
    int right;
    counts->loads++;
    if (record) {
        right = routable && RoutedRight(record, fullPath);
        counts->routed += right;
    } else {
        right = segments != 0 || routable;
        counts->system += right;
    }
    if (!right) {
        counts->wrong++;
        if (!firstWrong[0])
            snprintf(firstWrong, 300, "%s gave %s%s", name, record ? "Vortan with path " : "",
                     record ? record->path : (segments ? "a program" : "nothing"));
    }
    if (segments)
        UnLoadSeg(segments);
}

static void FullPathOf(const char *name, char *path)
{
    BPTR lock = Lock((CONST_STRPTR)name, ACCESS_READ);
    path[0] = 0;
    if (lock) {
        NameFromLock(lock, (STRPTR)path, 256);
        UnLock(lock);
    }
}

int main(int argc, char **argv)
{
    static char paths[8][256];
    char firstWrong[300] = "";
    struct Counts counts = { 0, 0, 0, 0 };
    LONG end;
    int i, names = argc - 3;
    if (argc < 5 || names > 8) {
        printf("usage: loadloop ID SECONDS PLAIN ROUTED...\n");
        return 10;
    }
    for (i = 0; i < names; i++)
        FullPathOf(argv[3 + i], paths[i]);
    SetTaskPri(FindTask(NULL), -1);
    end = Seconds() + atol(argv[2]);
    while (Seconds() < end)
        for (i = 0; i < names; i++)
            LoadOnce(argv[3 + i], paths[i], i > 0, &counts, firstWrong);
    printf("loadloop %s: loads=%ld routed=%ld system=%ld wrong=%ld%s%s\n", argv[1], counts.loads, counts.routed,
           counts.system, counts.wrong, firstWrong[0] ? " first: " : "", firstWrong);
    return counts.wrong ? 10 : 0;
}
