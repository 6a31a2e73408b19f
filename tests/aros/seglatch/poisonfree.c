/* poisonfree
   Makes exec's FreeMem fill every block with int3 (0xCC) before it frees
   it, then waits for good (its code must stay): code that runs on from
   memory just freed, such as an unloaded program's, traps at once instead of
   running on as it stood. The vector is changed by compare-and-exchange, so
   no other CPU meets a half-changed one. */
#include <dos/dos.h>
#include <exec/execbase.h>
#include <exec/libraries.h>
#include <proto/exec.h>
#include <stdio.h>
#include <string.h>

#define FREEMEM_OFFSET (-8 * 35)

typedef void (*FreeMemFunction)(APTR memory, IPTR size, struct ExecBase *base);

static FreeMemFunction systemFreeMem;
static volatile ULONG filled;

static void PoisoningFreeMem(APTR memory, IPTR size, struct ExecBase *base)
{
    if (memory && size) {
        memset(memory, 0xCC, size);
        filled++;
    }
    systemFreeMem(memory, size, base);
}

int main(void)
{
    APTR *slot = (APTR *)((UBYTE *)SysBase + FREEMEM_OFFSET);
    APTR expected;
    do {
        expected = __atomic_load_n(slot, __ATOMIC_SEQ_CST);
        systemFreeMem = (FreeMemFunction)expected;
    } while (!__atomic_compare_exchange_n(slot, &expected, (APTR)PoisoningFreeMem, 0, __ATOMIC_SEQ_CST,
                                          __ATOMIC_SEQ_CST));
    __atomic_fetch_or(&SysBase->LibNode.lib_Flags, LIBF_CHANGED, __ATOMIC_SEQ_CST);
    SumLibrary(&SysBase->LibNode);
    printf("poisonfree: freed memory is filled with int3 from now on\n");
    fflush(stdout);
    for (;;)
        Wait(SIGBREAKF_CTRL_F);
}
