/* cpupatch PATCHERS SPIN
   On each of PATCHERS CPUs from the second after this one on, puts a patch
   of its own into vector 25 and takes it out again, as fast as it can (SPIN
   turns of an empty loop after each change), until Ctrl-C; meanwhile
   Seglatch may come and go on this CPU. A patch is a small block of exec
   memory that counts its calls and jumps on to what the vector held; it
   changes the vector only by compare-and-exchange and leaves a block in
   place for good when something else has been put on top of it (that block
   is chained and stays reachable). At the end it checks that no patch was
   lost: one load must pass through every block still in (loads on other
   CPUs may pass through them too). It also counts how often a patch went on
   top of a Seglatch stub that was still routing ("on-stub") and how often
   that Seglatch began to leave while the patch covered its stub, so that
   its removal met the patch ("covered-removal"). */
#include <dos/dos.h>
#include <exec/memory.h>
#include <exec/tasks.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/kernel.h>
#include <utility/tagitem.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "stub_probe.h"
#include "vector_swap.h"

#define LOADSEG_OFFSET (-8 * 25)
#define MAX_BLOCKS 4096
#define MAX_PATCHERS 4

APTR KernelBase;

/* The block: the function to jump on to, the count, then the code. */
struct PatchBlock {
    APTR next;
    UQUAD calls;
    UBYTE code[16];
};

extern const UBYTE patch_template[], patch_template_end[];
__asm__(
    "    .section .rodata\n"
    "    .balign 8\n"
    "patch_template:\n"
    ".Lnext:\n"
    "    .quad 0\n"
    ".Lcalls:\n"
    "    .quad 0\n"
    "    lock incq .Lcalls(%rip)\n"
    "    jmp *.Lnext(%rip)\n"
    "patch_template_end:\n"
    "    .previous\n");

struct Patcher {
    struct PatchBlock *blocks[MAX_BLOCKS];
    int blockCount, installed, cycles, covered, onStub, coveredRemoval, cpu;
    volatile int finished;
};

static struct Patcher patchers[MAX_PATCHERS];
static volatile int stop;
static int spinTurns;
static APTR systemLoader;

static int Swap(APTR expected, APTR desired)
{
    return SwapVector((struct Library *)DOSBase, LOADSEG_OFFSET, expected, desired);
}

/* Neither the loader found at the start nor one of our own blocks, and it
   begins as a Seglatch stub does ("lock incl" of the line before it). */
static int IsStub(APTR function)
{
    const UBYTE *code = function;
    return function != systemLoader && code[0] == 0xF0 && code[1] == 0xFF && code[2] == 0x05 &&
           *(const LONG *)(code + 3) == -64 - 7;
}

static struct PatchBlock *NewBlock(struct Patcher *patcher)
{
    struct PatchBlock *block;
    if (patcher->blockCount == MAX_BLOCKS)
        return NULL;
    block = AllocMem(sizeof(*block), MEMF_PUBLIC | MEMF_EXECUTABLE);
    if (block) {
        memcpy(block, patch_template, patch_template_end - patch_template);
        CacheClearU();
        patcher->blocks[patcher->blockCount++] = block;
    }
    return block;
}

static void Install(struct Patcher *patcher, struct PatchBlock *block)
{
    APTR previous;
    do {
        previous = __atomic_load_n(VectorSlot((struct Library *)DOSBase, LOADSEG_OFFSET), __ATOMIC_SEQ_CST);
        __atomic_store_n(&block->next, previous, __ATOMIC_SEQ_CST);
    } while (!Swap(previous, block->code));
    patcher->onStub += IsStub(previous) && StubRouting(previous) != NULL;
}

static void Spin(void)
{
    volatile int spin;
    for (spin = 0; spin < spinTurns; spin++)
        ;
}

static void PatcherTask(void)
{
    struct Patcher *patcher = FindTask(NULL)->tc_UserData;
    struct PatchBlock *block = NewBlock(patcher);
    patcher->cpu = KrnGetCPUNumber();
    while (!stop && block) {
        APTR under;
        int routingUnder;
        Install(patcher, block);
        under = block->next;
        routingUnder = IsStub(under) && StubRouting(under) != NULL;
        patcher->installed = 1;
        Spin();
        if (Swap(block->code, block->next)) {
            patcher->installed = 0;
            patcher->cycles++;
            patcher->coveredRemoval += routingUnder && StubRouting(under) == NULL;
        } else {
            patcher->covered++;
            block = NewBlock(patcher);
            patcher->installed = 0;
        }
        Spin();
    }
    if (block && !patcher->installed)
        patcher->blockCount--; /* never chained in again; it stays allocated */
    patcher->finished = 1;
}

static int StartPatcher(struct Patcher *patcher, ULONG cpu)
{
    cpumask_t *mask = KrnAllocCPUMask();
    KrnClearCPUMask(mask);
    KrnGetCPUMask(cpu, mask);
    return NewCreateTask(TASKTAG_NAME, (IPTR)"cpupatch.patcher", TASKTAG_PC, (IPTR)PatcherTask,
                         TASKTAG_STACKSIZE, 16384, TASKTAG_USERDATA, (IPTR)patcher, TASKTAG_AFFINITY, (IPTR)mask,
                         TAG_DONE) != NULL;
}

/* Loads once and counts the blocks still in that the load did not pass. */
static int LostBlocks(int count, BPTR *segments)
{
    static UQUAD before[MAX_PATCHERS][MAX_BLOCKS];
    int p, i, lost = 0;
    for (p = 0; p < count; p++)
        for (i = 0; i < patchers[p].blockCount; i++)
            before[p][i] = patchers[p].blocks[i]->calls;
    *segments = LoadSeg((CONST_STRPTR)"SYS:T/latch/hello");
    if (*segments)
        UnLoadSeg(*segments);
    for (p = 0; p < count; p++)
        for (i = 0; i < patchers[p].blockCount; i++)
            lost += patchers[p].blocks[i]->calls == before[p][i];
    return lost;
}

int main(int argc, char **argv)
{
    ULONG cpus, self;
    BPTR segments;
    int i, count = 0, wanted, lost;
    if (argc != 3 || (wanted = atoi(argv[1])) < 1 || wanted > MAX_PATCHERS ||
        !(KernelBase = OpenResource("kernel.resource"))) {
        printf("usage: cpupatch PATCHERS SPIN\n");
        return 10;
    }
    spinTurns = atoi(argv[2]);
    systemLoader = __atomic_load_n(VectorSlot((struct Library *)DOSBase, LOADSEG_OFFSET), __ATOMIC_SEQ_CST);
    cpus = KrnGetCPUCount();
    self = KrnGetCPUNumber();
    for (i = 0; i < wanted && i + 2 < (int)cpus; i++)
        count += StartPatcher(&patchers[count], (self + 2 + i) % cpus);
    if (count < wanted) {
        printf("cpupatch: %d of %d patchers started\n", count, wanted);
        stop = 1;
    } else {
        Wait(SIGBREAKF_CTRL_C);
        stop = 1;
    }
    for (i = 0; i < count; i++)
        while (!patchers[i].finished)
            Delay(1);
    lost = LostBlocks(count, &segments);
    for (i = 0; i < count; i++) {
        struct Patcher *p = &patchers[i];
        printf("cpupatch: on CPU %d: cycles=%d covered=%d still-in=%d on-stub=%d covered-removal=%d\n", p->cpu,
               p->cycles, p->covered, p->blockCount, p->onStub, p->coveredRemoval);
    }
    printf("cpupatch: lost=%d load=%s\n", lost, segments ? "ok" : "failed");
    return lost || !segments || count < wanted ? 10 : 0;
}
