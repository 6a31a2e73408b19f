/* dostype VOLUME...: the DOS type that the handler of each volume reports
   (Info()), one line each: "Work: dostype 0x444F5301 DOS\1 FFS". */
#include <dos/dos.h>
#include <dos/dosextens.h>
#include <proto/dos.h>
#include <proto/exec.h>

static const char *Kind(ULONG type)
{
    /* The whole 32-bit value must match, so a type that differs only in its last byte, such as
       0x444F5304, comes out as "other". */
    switch (type) {
    case 0x444F5300: return "OFS";
    case 0x444F5301: return "FFS";
    case 0x444F5302: return "OFS-Intl";
    case 0x444F5303: return "FFS-Intl";
    case 0x53465300: return "SFS";
    default: return "other";
    }
}

int main(void)
{
    IPTR args[1] = {0};
    struct RDArgs *rd = ReadArgs("VOLUME/A/M", args, NULL);
    struct Process *me = (struct Process *)FindTask(NULL);
    static struct InfoData info;
    STRPTR *name;
    int rc = 0;
    if (!rd) {
        PrintFault(IoErr(), "dostype");
        return 10;
    }
    /* With -1 here a missing volume makes Lock() fail at once instead of putting up a requester
       that waits for an answer. */
    me->pr_WindowPtr = (APTR)-1;
    for (name = (STRPTR *)args[0]; *name; name++) {
        BPTR lock = Lock(*name, SHARED_LOCK);
        ULONG t;
        /* Four bytes of at most four characters each, a backslash and three digits, plus the
           closing zero make 17. */
        char text[17];
        int i, n = 0;
        if (!lock || !Info(lock, &info)) {
            /* IoErr() is read before VPrintf() and UnLock() run, since later DOS calls can change
               it. */
            IPTR a[2] = {(IPTR)*name, (IPTR)IoErr()};
            VPrintf("%s dostype unknown (IoErr %ld)\n", (RAWARG)a);
            if (lock)
                UnLock(lock);
            /* One failing volume decides the return code, but the remaining names are still
               reported. */
            rc = 10;
            continue;
        }
        UnLock(lock);
        t = (ULONG)info.id_DiskType;
        /* Highest byte first: 0x444F5301 gives D, O, S and then \1. */
        for (i = 24; i >= 0; i -= 8) {
            UBYTE c = (t >> i) & 0xFF;
            if (c >= 0x20 && c < 0x7F) {
                text[n++] = c;
                continue;
            }
            text[n++] = '\\'; /* a control byte as its decimal value: DOS\1 */
            if (c >= 100)
                text[n++] = '0' + c / 100;
            if (c >= 10)
                text[n++] = '0' + c / 10 % 10;
            text[n++] = '0' + c % 10;
        }
        text[n] = 0;
        {
            IPTR a[4] = {(IPTR)*name, (IPTR)t, (IPTR)text, (IPTR)Kind(t)};
            VPrintf("%s dostype 0x%08lx %s %s\n", (RAWARG)a);
        }
    }
    FreeArgs(rd);
    return rc;
}
