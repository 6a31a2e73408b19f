/* chainpatch NAME
   Another program's patch of LoadSeg, written as such programs commonly
   are: SetFunction puts a function of this program's own into vector 25
   that counts its calls and chains to what the vector held; on Ctrl-C the
   value it found goes back, unconditionally, and the program ends (and its
   code is unloaded). */
#include <dos/dos.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <stdio.h>

#define LOADSEG_OFFSET (-8 * 25)

typedef BPTR (*LoadSegFunction)(CONST_STRPTR name, struct Library *base);

static LoadSegFunction chained;
static volatile ULONG calls;

static BPTR CountingLoadSeg(CONST_STRPTR name, struct Library *base)
{
    calls++;
    return chained(name, base);
}

int main(int argc, char **argv)
{
    APTR found;
    if (argc != 2) {
        printf("usage: chainpatch NAME\n");
        return 10;
    }
    Forbid();
    found = SetFunction((struct Library *)DOSBase, LOADSEG_OFFSET, (APTR)CountingLoadSeg);
    chained = (LoadSegFunction)found;
    Permit();
    printf("chainpatch %s: in, over %p\n", argv[1], found);
    Wait(SIGBREAKF_CTRL_C);
    Forbid();
    SetFunction((struct Library *)DOSBase, LOADSEG_OFFSET, found);
    Permit();
    printf("chainpatch %s: put back %p after %lu calls\n", argv[1], found, (unsigned long)calls);
    return 0;
}
