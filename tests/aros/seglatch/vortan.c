/* The stand-in emulator C:Vortan. Seglatch calls its entry once with the
   program's full path, -1 and the hand-off marker; the entry records them.
   When the shell then runs the same segment list as a program, it prints
   what it recorded. Built without start-up code: the entry is the first
   byte of the first segment. */
#include <dos/dos.h>
#include <exec/execbase.h>
#include <proto/dos.h>
#include <proto/exec.h>

#include "vortan_record.h"

struct VortanRecord vortan_record = { VORTAN_RECORD_MAGIC, 0, 0, 0, { 0 } };

long VortanMain(const char *argument, unsigned long length, UQUAD base);

__asm__(".section .text\n"
        ".globl VortanStart\n"
        "VortanStart:\n"
        "  jmp 1f\n"
        "  .quad vortan_record\n"
        "1:\n"
        "  movabs $VortanMain, %rax\n"
        "  jmp *%rax\n");

static void CopyPath(const char *path)
{
    unsigned i = 0;
    for (; path && path[i] && i < sizeof(vortan_record.path) - 1; i++)
        vortan_record.path[i] = path[i];
    vortan_record.path[i] = 0;
}

static char *PutHex(char *at, UQUAD value, int digits)
{
    for (int i = digits - 1; i >= 0; i--)
        *at++ = "0123456789ABCDEF"[(value >> (4 * i)) & 15];
    return at;
}

static char *PutText(char *at, const char *text)
{
    while (*text)
        *at++ = *text++;
    return at;
}

static void Report(struct ExecBase *SysBase)
{
    struct Library *DOSBase = OpenLibrary((CONST_STRPTR)"dos.library", 0);
    char line[400];
    char *at = line;
    if (!DOSBase)
        return;
    if (vortan_record.handoffs == 0) {
        at = PutText(at, "Vortan: started without a hand-off");
    } else {
        at = PutText(at, "Vortan: hand-offs=");
        at = PutHex(at, vortan_record.handoffs, 2);
        at = PutText(at, " path=");
        at = PutText(at, vortan_record.path);
        at = PutText(at, " length=");
        at = PutHex(at, vortan_record.length, 8);
        at = PutText(at, " marker=");
        at = PutHex(at, vortan_record.marker, 16);
    }
    *at++ = '\n';
    *at = 0;
    PutStr((CONST_STRPTR)line);
    CloseLibrary(DOSBase);
}

long VortanMain(const char *argument, unsigned long length, UQUAD base)
{
    if (base == HANDOFF_MARKER) {
        vortan_record.handoffs++;
        vortan_record.length = (ULONG)length;
        vortan_record.marker = base;
        CopyPath(argument);
        return 0;
    }
    Report((struct ExecBase *)base);
    return 0;
}
