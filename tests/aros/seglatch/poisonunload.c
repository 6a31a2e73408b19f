/* poisonunload
   Makes dos.library's UnLoadSeg fill the contents of every segment with
   int3 (0xCC) before it unloads it, then waits for good (its code must
   stay): code that runs on in a program just unloaded, such as a caller
   returning into a command that has ended, traps at once instead of
   running on as it stood. The vector is changed by compare-and-exchange,
   so no other CPU meets a half-changed one. (Filling every block FreeMem
   frees is no choice here: exec still uses a task's stack and structure
   for a moment after it has freed them.) */
#include <dos/dos.h>
#include <exec/libraries.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <stdio.h>

#include "vector_swap.h"

#define UNLOADSEG_OFFSET (-8 * 26)
#define LARGEST_SEGMENT (16UL << 20)

typedef BOOL (*UnLoadSegFunction)(BPTR segments, struct Library *base);

static UnLoadSegFunction systemUnLoadSeg;

/* A segment: a 32-bit size of the whole allocation, the 8-byte link the
   segment list points to, then the contents. A program's segments may also
   be carved out of one block that the last segment holds (their size words
   read 0), so every size word and link is put back after the fill for the
   system's UnLoadSeg to walk. */
#define MAX_SEGMENTS 256

static void Fill(BPTR segments)
{
    UBYTE *links[MAX_SEGMENTS];
    BPTR next[MAX_SEGMENTS];
    ULONG sizes[MAX_SEGMENTS];
    UBYTE *link;
    int count = 0, i;
    for (link = BADDR(segments); link && count < MAX_SEGMENTS; link = BADDR(next[count - 1])) {
        links[count] = link;
        sizes[count] = *(ULONG *)(link - 4);
        next[count] = *(BPTR *)link;
        count++;
    }
    if (link)
        return; /* longer than expected: left as it is */
    for (i = 0; i < count; i++) {
        UBYTE *byte = links[i] + 8, *end = links[i] - 4 + sizes[i];
        if (sizes[i] <= 12 || sizes[i] > LARGEST_SEGMENT)
            continue;
        while (byte < end)
            *byte++ = 0xCC;
    }
    for (i = 0; i < count; i++) {
        *(ULONG *)(links[i] - 4) = sizes[i];
        *(BPTR *)links[i] = next[i];
    }
}

static BOOL PoisoningUnLoadSeg(BPTR segments, struct Library *base)
{
    Fill(segments);
    return systemUnLoadSeg(segments, base);
}

int main(void)
{
    struct Library *dos = (struct Library *)DOSBase;
    APTR expected;
    do {
        expected = __atomic_load_n(VectorSlot(dos, UNLOADSEG_OFFSET), __ATOMIC_SEQ_CST);
        systemUnLoadSeg = (UnLoadSegFunction)expected;
    } while (!SwapVector(dos, UNLOADSEG_OFFSET, expected, (APTR)PoisoningUnLoadSeg));
    printf("poisonunload: unloaded segments are filled with int3 from now on\n");
    fflush(stdout);
    for (;;)
        Wait(SIGBREAKF_CTRL_F);
    return 0;
}
