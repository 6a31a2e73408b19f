/* latchcycle PROGRAM CYCLES
   Starts PROGRAM (Seglatch) CYCLES times in a row as a process of its own on
   this CPU and sends it Ctrl-C (again each tick until it ends), at once in
   three runs of four and after 2 ticks in the fourth, so it installs and
   removes its patch far more often than a shell script could while
   programs on other CPUs load, and still routes loads for a while in some
   runs. The process unloads
   its segments itself at its end, through dos.library's UnLoadSeg. Prints
   how many runs ended with 0. */
#include <dos/dos.h>
#include <dos/dostags.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <stdio.h>
#include <stdlib.h>

#define END_TICKS 500

static volatile int ended;
static volatile IPTR endedWith;

/* Called in the process as it ends, before its segments are unloaded. */
static void AtEnd(IPTR result, IPTR data)
{
    (void)data;
    endedWith = result;
    ended = 1;
}

/* Ctrl-C until the process has ended; both run on this CPU, so Forbid keeps
   it from ending between the look and the signal. */
static int BreakUntilEnded(struct Process *process)
{
    int ticks;
    for (ticks = 0; ticks < END_TICKS; ticks++) {
        Forbid();
        if (!ended)
            Signal((struct Task *)process, SIGBREAKF_CTRL_C);
        Permit();
        if (ended)
            return 1;
        Delay(1);
    }
    return ended;
}

int main(int argc, char **argv)
{
    int cycles, cycle, ok = 0;
    if (argc != 3 || (cycles = atoi(argv[2])) <= 0) {
        printf("usage: latchcycle PROGRAM CYCLES\n");
        return 10;
    }
    for (cycle = 0; cycle < cycles; cycle++) {
        BPTR segments = LoadSeg((CONST_STRPTR)argv[1]);
        struct Process *process;
        if (!segments) {
            printf("latchcycle: cycle %d: %s does not load\n", cycle, argv[1]);
            break;
        }
        ended = 0;
        process = CreateNewProcTags(NP_Seglist, (IPTR)segments, NP_FreeSeglist, TRUE, NP_Name, (IPTR)"Seglatch",
                                    NP_ExitCode, (IPTR)AtEnd, NP_StackSize, 16384, TAG_DONE);
        if (!process) {
            UnLoadSeg(segments);
            printf("latchcycle: cycle %d: no process\n", cycle);
            break;
        }
        if (cycle % 4 == 3)
            Delay(2);
        if (!BreakUntilEnded(process)) {
            printf("latchcycle: cycle %d: still runs %d ticks after Ctrl-C\n", cycle, END_TICKS);
            break;
        }
        ok += endedWith == 0;
    }
    printf("latchcycle: cycles=%d rc0=%d\n", cycle, ok);
    return cycle == cycles && ok == cycles ? 0 : 10;
}
