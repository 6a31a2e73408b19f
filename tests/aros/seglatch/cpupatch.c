/* cpupatch
   On the second CPU after this one, puts a patch of its own into vector 25 and
   takes it out again, as fast as it can, until Ctrl-C; meanwhile Seglatch may
   come and go on this CPU. The patch is a small block of exec memory that
   counts its calls and jumps on to what the vector held; it changes the
   vector only by compare-and-exchange and leaves a block in place for good
   when something else has been put on top of it (that block is chained and
   stays reachable). At the end it checks that no patch was lost: one load
   must pass through every block still in (loads on other CPUs may pass
   through them too). */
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

#include "vector_swap.h"

#define LOADSEG_OFFSET (-8 * 25)
#define MAX_BLOCKS 256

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

static struct PatchBlock *blocks[MAX_BLOCKS];
static volatile int stop, finished;
static int blockCount, installed, cycles, covered, patcherCpu;

static int Swap(APTR expected, APTR desired)
{
    return SwapVector((struct Library *)DOSBase, LOADSEG_OFFSET, expected, desired);
}

static struct PatchBlock *NewBlock(void)
{
    struct PatchBlock *block = AllocMem(sizeof(*block), MEMF_PUBLIC | MEMF_EXECUTABLE);
    if (block) {
        memcpy(block, patch_template, patch_template_end - patch_template);
        CacheClearU();
        blocks[blockCount++] = block;
    }
    return block;
}

static void Install(struct PatchBlock *block)
{
    APTR previous;
    do {
        previous = __atomic_load_n(VectorSlot((struct Library *)DOSBase, LOADSEG_OFFSET), __ATOMIC_SEQ_CST);
        __atomic_store_n(&block->next, previous, __ATOMIC_SEQ_CST);
    } while (!Swap(previous, block->code));
}

static void Patcher(void)
{
    struct PatchBlock *block = NewBlock();
    patcherCpu = KrnGetCPUNumber();
    while (!stop && block) {
        volatile int spin;
        Install(block);
        installed = 1;
        for (spin = 0; spin < 2000; spin++)
            ;
        if (Swap(block->code, block->next)) {
            installed = 0;
            cycles++;
        } else {
            covered++;
            block = blockCount < MAX_BLOCKS ? NewBlock() : NULL;
            installed = 0;
        }
        for (spin = 0; spin < 2000; spin++)
            ;
    }
    if (block && !installed)
        blockCount--; /* never chained in again; it stays allocated */
    finished = 1;
}

int main(int argc, char **argv)
{
    UQUAD before[MAX_BLOCKS];
    cpumask_t *mask;
    ULONG cpu;
    BPTR segments;
    int i, lost = 0;
    if (argc != 1 || !(KernelBase = OpenResource("kernel.resource"))) {
        printf("usage: cpupatch\n");
        return 10;
    }
    cpu = (KrnGetCPUNumber() + 2) % KrnGetCPUCount();
    mask = KrnAllocCPUMask();
    KrnClearCPUMask(mask);
    KrnGetCPUMask(cpu, mask);
    if (!NewCreateTask(TASKTAG_NAME, (IPTR)"cpupatch.patcher", TASKTAG_PC, (IPTR)Patcher, TASKTAG_STACKSIZE, 16384,
                       TASKTAG_AFFINITY, (IPTR)mask, TAG_DONE)) {
        printf("cpupatch: no task\n");
        return 20;
    }
    Wait(SIGBREAKF_CTRL_C);
    stop = 1;
    while (!finished)
        Delay(1);
    for (i = 0; i < blockCount; i++)
        before[i] = blocks[i]->calls;
    segments = LoadSeg((CONST_STRPTR)"SYS:T/latch/hello");
    if (segments)
        UnLoadSeg(segments);
    for (i = 0; i < blockCount; i++)
        lost += blocks[i]->calls == before[i];
    printf("cpupatch: on CPU %d: cycles=%d covered=%d still-in=%d lost=%d load=%s\n", patcherCpu, cycles, covered,
           blockCount, lost, segments ? "ok" : "failed");
    return lost || !segments ? 10 : 0;
}
