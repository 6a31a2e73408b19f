/* cpuloop LOADERS SECONDS PLAIN ROUTED...
   Runs a loader process on each of the LOADERS CPUs after this one, calling
   LoadSeg in a loop until Ctrl-C, for SECONDS at most. The loader on the
   first CPU after this one loads names: PLAIN must load as itself, each
   ROUTED name as Vortan or as the system makes it, and "RAM:cpuloop-none",
   which names no file, as nothing. The others load a null name, which the
   system loader refuses at once: such a call reaches the replacement's call
   of the saved loader within a few instructions of entering the vector, the
   closest a caller comes to a patch being installed. Each process is pinned to its CPU: an
   exec task created with TASKTAG_AFFINITY creates it, and a new task runs
   on the CPU of the task that creates it. Every call goes through the
   function the loader read from vector 25, as LoadSeg does.
   Prints a line per loader: its counts, the CPU numbers it saw, how many of
   its loads found vector 25 holding something else than at the start (a
   patch, Seglatch's or another's), and how many met the short windows:
   "drain", routed loads that were inside Seglatch's code when it began to
   leave (its stub's routing set as they entered, cleared as they returned),
   and "early", null loads that entered a Seglatch stub less than one
   SumLibrary of dos.library after it was put into the vector ("sum" gives
   that time in time stamp counter ticks). */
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
#include "stub_probe.h"

#define MAX_NAMES 8
#define MAX_CPUS 16
#define LOADSEG_OFFSET (-8 * 25)

APTR KernelBase;

typedef BPTR (*LoadSegFunction)(CONST_STRPTR name, struct DosLibrary *base);

struct Loader {
    volatile ULONG started, done;
    ULONG cpu;
    int nulls;        /* loads a null name */
    ULONG elsewhere;  /* loads made on another CPU than the one assigned */
    long patched;     /* loads that found vector 25 changed */
    long drain;       /* routed loads inside Seglatch's code as it began to leave */
    long early;       /* null loads that entered a stub just after its install */
    struct LoadCounts counts;
};

static struct Loader loaders[MAX_CPUS];
static char paths[MAX_NAMES + 1][256];
static const char *names[MAX_NAMES + 1];
static int nameCount;
static LONG endSeconds;
static volatile int stop;
static APTR startVector;
static UQUAD sumTicks;

static APTR ReadVector(void)
{
    return *(APTR volatile *)((UBYTE *)DOSBase + LOADSEG_OFFSET);
}

/* A Seglatch stub begins with "lock incl" of its count, which lies on the
   line before the code. */
static int IsStub(APTR function)
{
    const UBYTE *code = function;
    return code[0] == 0xF0 && code[1] == 0xFF && code[2] == 0x05 && *(const LONG *)(code + 3) == -64 - 7;
}

/* The least time one SumLibrary of dos.library takes here. */
static UQUAD MeasureSumLibrary(void)
{
    UQUAD least = ~0ULL, start, took;
    int i;
    for (i = 0; i < 64; i++) {
        start = Timestamp();
        SumLibrary((struct Library *)DOSBase);
        took = Timestamp() - start;
        if (took < least)
            least = took;
    }
    return least;
}

static LONG Seconds(void)
{
    struct DateStamp now;
    DateStamp(&now);
    return now.ds_Days * 86400 + now.ds_Minute * 60 + now.ds_Tick / TICKS_PER_SECOND;
}

static void LoadNames(struct Loader *loader)
{
    int i;
    for (i = 0; i < nameCount; i++) {
        APTR function = ReadVector();
        int routing = IsStub(function) && StubRouting(function) != NULL;
        long routed = loader->counts.routed;
        loader->patched += function != startVector;
        LoadOnceThrough(function, names[i], paths[i], i > 0 && i < nameCount - 1, &loader->counts);
        loader->drain += routing && loader->counts.routed > routed && StubRouting(function) == NULL;
        loader->elsewhere += KrnGetCPUNumber() != loader->cpu;
    }
}

/* A call through a stub that the previous look, a moment ago, did not find
   in the vector entered at most that moment after the exchange. */
static void LoadNulls(struct Loader *loader, APTR *last, UQUAD *lastLook)
{
    int i;
    for (i = 0; i < 1024; i++) {
        APTR function = ReadVector();
        UQUAD now = Timestamp();
        if (function != *last && IsStub(function) && now - *lastLook < sumTicks)
            loader->early++;
        *last = function;
        *lastLook = now;
        loader->patched += function != startVector;
        loader->counts.loads++;
        if (((LoadSegFunction)function)(NULL, DOSBase)) {
            loader->counts.wrong++;
            if (!loader->counts.firstWrong[0])
                CopyText(loader->counts.firstWrong, "a null name gave a program");
        }
    }
    loader->elsewhere += KrnGetCPUNumber() != loader->cpu;
}

static void LoaderProcess(void)
{
    struct Loader *loader = (struct Loader *)FindTask(NULL)->tc_UserData;
    APTR last = ReadVector();
    UQUAD lastLook = Timestamp();
    loader->started = 1;
    while (!stop && Seconds() < endSeconds) {
        if (loader->nulls)
            LoadNulls(loader, &last, &lastLook);
        else
            LoadNames(loader);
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

static int StartLoader(struct Loader *loader, ULONG cpu, int nulls)
{
    cpumask_t *mask = KrnAllocCPUMask();
    KrnClearCPUMask(mask);
    KrnGetCPUMask(cpu, mask);
    loader->cpu = cpu;
    loader->nulls = nulls;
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
    sumTicks = MeasureSumLibrary();
    endSeconds = Seconds() + atol(argv[2]);
    cpus = KrnGetCPUCount();
    self = KrnGetCPUNumber();
    if (cpus > MAX_CPUS)
        cpus = MAX_CPUS;
    for (i = 1; i <= atoi(argv[1]) && i < (int)cpus; i++) {
        cpu = (self + i) % cpus;
        if (StartLoader(&loaders[count], cpu, i > 1))
            count++;
    }
    printf("cpuloop: %lu CPUs, this one %lu, %d loaders, sum=%llu\n", (unsigned long)cpus, (unsigned long)self, count,
           (unsigned long long)sumTicks);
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
        printf("cpuloop cpu%lu: %s loads=%ld routed=%ld system=%ld nomem=%ld wrong=%ld patched=%ld elsewhere=%lu "
               "drain=%ld early=%ld%s%s\n",
               (unsigned long)l->cpu, l->nulls ? "null" : "names", l->counts.loads, l->counts.routed,
               l->counts.system, l->counts.nomem, l->counts.wrong, l->patched, (unsigned long)l->elsewhere, l->drain,
               l->early, l->counts.firstWrong[0] ? " first: " : "", l->counts.firstWrong);
        wrong += l->counts.wrong || l->elsewhere || l->done != 1;
    }
    return wrong ? 10 : 0;
}
