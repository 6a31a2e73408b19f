/* filecheck PATH...: one line per path, as the file is on the AROS volume:
     file PATH size=BYTES prot=hsparwed crc=CRC32
   (the protection bits as List shows them, a letter where the bit grants or
   is set, '-' elsewhere), or "file PATH missing", "drawer" or "unreadable". */
#include <dos/dos.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <stdio.h>

#include "crc32.h"

/* h s p a are set when shown; r w e d are low-active: shown when clear. */
static void ProtectionText(LONG bits, char *text)
{
    static const char letters[] = "hsparwed";
    int i;
    for (i = 0; i < 8; i++) {
        int set = (bits & (1L << (7 - i))) != 0;
        text[i] = (i < 4 ? set : !set) ? letters[i] : '-';
    }
    text[8] = 0;
}

static int FileCrc(const char *path, ULONG *crc)
{
    static UBYTE buffer[4096];
    BPTR file = Open(path, MODE_OLDFILE);
    LONG got;
    if (!file)
        return 0;
    *crc = 0;
    while ((got = Read(file, buffer, sizeof(buffer))) > 0)
        *crc = Crc32(*crc, buffer, (ULONG)got);
    Close(file);
    return got == 0;
}

static void Report(const char *path)
{
    struct FileInfoBlock *fib = AllocDosObject(DOS_FIB, NULL);
    BPTR lock = Lock(path, SHARED_LOCK);
    char protection[9];
    ULONG crc;
    if (!fib || !lock || !Examine(lock, fib)) {
        printf("file %s missing\n", path);
    } else if (fib->fib_DirEntryType >= 0) {
        printf("file %s drawer\n", path);
    } else if (!FileCrc(path, &crc)) {
        printf("file %s unreadable\n", path);
    } else {
        ProtectionText(fib->fib_Protection, protection);
        printf("file %s size=%lu prot=%s crc=%08lx\n", path, (unsigned long)fib->fib_Size, protection,
               (unsigned long)crc);
    }
    if (lock)
        UnLock(lock);
    if (fib)
        FreeDosObject(DOS_FIB, fib);
}

int main(int argc, char **argv)
{
    int i;
    for (i = 1; i < argc; i++)
        Report(argv[i]);
    return 0;
}
