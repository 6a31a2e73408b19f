/* cpuloop LOADERS SECONDS PLAIN ROUTED...
   Runs a loader process on each of the LOADERS CPUs after this one, calling
   LoadSeg in a loop until Ctrl-C, for SECONDS at most: PLAIN must load as itself, each ROUTED name as Vortan
   or as the system makes it, and "RAM:cpuloop-none", which names no file,
   as nothing (a quick load, so a caller enters the vector often). Each
   process is pinned to its CPU: an exec task created with TASKTAG_AFFINITY
   creates it, and a new task runs on the CPU of the task that creates it.
   Prints a line per loader: its counts, the CPU numbers it saw, and how many
   of its loads found vector 25 holding something else than at the start
   (a patch, Seglatch's or another's). */
#include <dos/dos.h>
#include <dos/dostags.h>
#include <exec/tasks.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/kernel.h>
#include <utility/tagitem.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "load_check.h"

#define MAX_NAMES 8
#define MAX_CPUS 16
#define LOADSEG_OFFSET (-8 * 25)

APTR KernelBase;

struct Loader {
    volatile ULONG started, done;
    ULONG cpu;
    ULONG elsewhere;  /* loads made on another CPU than the one assigned */
    long patched;     /* loads that found vector 25 changed */
    struct LoadCounts counts;
};

static struct Loader loaders[MAX_CPUS];
static char paths[MAX_NAMES + 1][256];
static const char *names[MAX_NAMES + 1];
static int nameCount;
static LONG endSeconds;
static volatile int stop;
static APTR startVector;

static APTR ReadVector(void)
{
    return *(APTR volatile *)((UBYTE *)DOSBase + LOADSEG_OFFSET);
}

static LONG Seconds(void)
{
    struct DateStamp now;
    DateStamp(&now);
    return now.ds_Days * 86400 + now.ds_Minute * 60 + now.ds_Tick / TICKS_PER_SECOND;
}

static void LoaderProcess(void)
{
    struct Loader *loader = (struct Loader *)FindTask(NULL)->tc_UserData;
    int i;
    loader->started = 1;
    while (!stop && Seconds() < endSeconds) {
        for (i = 0; i < nameCount; i++) {
            loader->patched += ReadVector() != startVector;
            LoadOnce(names[i], paths[i], i > 0 && i < nameCount - 1, &loader->counts);
            loader->elsewhere += KrnGetCPUNumber() != loader->cpu;
        }
    }
    loader->done = 1;
}

/* An exec task pinned to the loader's CPU: the process it creates runs there. */
static void Spawner(void)
{
    struct Loader *loader = (struct Loader *)FindTask(NULL)->tc_UserData;
    if (!CreateNewProcTags(NP_Entry, (IPTR)LoaderProcess, NP_Name, (IPTR)"cpuloop.loader",
                           NP_UserData, (IPTR)loader, NP_StackSize, 65536, TAG_DONE))
        loader->done = 2;
}

static int StartLoader(struct Loader *loader, ULONG cpu)
{
    cpumask_t *mask = KrnAllocCPUMask();
    KrnClearCPUMask(mask);
    KrnGetCPUMask(cpu, mask);
    loader->cpu = cpu;
    return NewCreateTask(TASKTAG_NAME, (IPTR)"cpuloop.spawner", TASKTAG_PC, (IPTR)Spawner,
                         TASKTAG_STACKSIZE, 16384, TASKTAG_USERDATA, (IPTR)loader,
                         TASKTAG_AFFINITY, (IPTR)mask, TAG_DONE) != NULL;
}

int main(int argc, char **argv)
{
    ULONG cpus, self, cpu;
    int i, count = 0, wrong = 0;
    if (argc < 5 || argc - 3 > MAX_NAMES) {
        printf("usage: cpuloop LOADERS SECONDS PLAIN ROUTED...\n");
        return 10;
    }
    KernelBase = OpenResource("kernel.resource");
    if (!KernelBase) {
        printf("cpuloop: no kernel.resource\n");
        return 20;
    }
    for (i = 3; i < argc; i++)
        names[nameCount++] = argv[i];
    names[nameCount++] = "RAM:cpuloop-none";
    for (i = 0; i < nameCount; i++)
        FullPathOf(names[i], paths[i]);
    startVector = ReadVector();
    endSeconds = Seconds() + atol(argv[2]);
    cpus = KrnGetCPUCount();
    self = KrnGetCPUNumber();
    if (cpus > MAX_CPUS)
        cpus = MAX_CPUS;
    for (i = 1; i <= atoi(argv[1]) && i < (int)cpus; i++) {
        cpu = (self + i) % cpus;
        if (StartLoader(&loaders[count], cpu))
            count++;
    }
    printf("cpuloop: %lu CPUs, this one %lu, %d loaders\n", (unsigned long)cpus, (unsigned long)self, count);
    fflush(stdout);
    for (i = 0; i < count; i++) {
        while (!loaders[i].done) {
            if (SetSignal(0, SIGBREAKF_CTRL_C) & SIGBREAKF_CTRL_C)
                stop = 1;
            Delay(5);
        }
    }
    Delay(10); /* the loader processes return and end */
    for (i = 0; i < count; i++) {
        struct Loader *l = &loaders[i];
        printf("cpuloop cpu%lu: loads=%ld routed=%ld system=%ld nomem=%ld wrong=%ld patched=%ld elsewhere=%lu%s%s\n",
               (unsigned long)l->cpu, l->counts.loads, l->counts.routed, l->counts.system, l->counts.nomem,
               l->counts.wrong, l->patched, (unsigned long)l->elsewhere, l->counts.firstWrong[0] ? " first: " : "",
               l->counts.firstWrong);
        wrong += l->counts.wrong || l->elsewhere || l->done != 1;
    }
    return wrong ? 10 : 0;
}
