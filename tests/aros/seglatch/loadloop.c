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

#include "load_check.h"

static LONG Seconds(void)
{
    struct DateStamp now;
    DateStamp(&now);
    return now.ds_Minute * 60 + now.ds_Tick / TICKS_PER_SECOND;
}

int main(int argc, char **argv)
{
    static char paths[8][256];
    struct LoadCounts counts = { 0, 0, 0, 0, 0, "" };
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
            LoadOnce(argv[3 + i], paths[i], i > 0, &counts);
    printf("loadloop %s: loads=%ld routed=%ld system=%ld wrong=%ld%s%s\n", argv[1], counts.loads, counts.routed,
           counts.system, counts.wrong, counts.firstWrong[0] ? " first: " : "", counts.firstWrong);
    return counts.wrong ? 10 : 0;
}
