/* copyfiles [FROM] TO: makes the drawer TO and every missing drawer above
   it, then copies each file of the drawer FROM into it and reads both back
   to compare them. One line per file, "copied NAME BYTES"; on a failure a
   line saying what failed and return code 10. (The minimal system has no
   Copy.) */
#include <dos/dos.h>
#include <dos/dosextens.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <string.h>

enum { BUFFER = 32768, PATH = 512 };

static UBYTE bufferA[BUFFER], bufferB[BUFFER];

static void Say(const char *a, const char *b, LONG n)
{
    IPTR args[3] = {(IPTR)a, (IPTR)b, (IPTR)n};
    VPrintf("%s %s %ld\n", (RAWARG)args);
}

/* Creates each drawer of the path that is missing, from the volume down. */
static int MakeDrawers(const char *path)
{
    char part[PATH];
    size_t i, n = strlen(path);
    if (n >= PATH)
        return 0;
    for (i = 0; i <= n; i++) {
        BPTR lock;
        if (i < n && path[i] != '/')
            continue;
        memcpy(part, path, i);
        part[i] = 0;
        if (i == 0 || part[i - 1] == ':')
            continue;
        lock = Lock(part, SHARED_LOCK);
        if (!lock)
            lock = CreateDir(part);
        if (!lock) {
            Say("copyfiles: cannot make the drawer", part, IoErr());
            return 0;
        }
        UnLock(lock);
    }
    return 1;
}

static void Join(char *out, const char *dir, const char *name)
{
    size_t n = strlen(dir);
    strcpy(out, dir);
    if (n && dir[n - 1] != ':' && dir[n - 1] != '/')
        strcat(out, "/");
    strcat(out, name);
}

static LONG CopyFile(const char *from, const char *to)
{
    BPTR in = Open(from, MODE_OLDFILE), out = in ? Open(to, MODE_NEWFILE) : 0;
    LONG got, total = 0;
    if (!in || !out) {
        if (in)
            Close(in);
        return -1;
    }
    while ((got = Read(in, bufferA, BUFFER)) > 0) {
        if (Write(out, bufferA, got) != got) {
            total = -1;
            break;
        }
        total += got;
    }
    if (got < 0)
        total = -1;
    Close(in);
    if (!Close(out))
        total = -1;
    return total;
}

/* Both files read back in full, byte for byte the same. */
static int SameFiles(const char *a, const char *b)
{
    BPTR fa = Open(a, MODE_OLDFILE), fb = fa ? Open(b, MODE_OLDFILE) : 0;
    int same = fa && fb;
    LONG na, nb;
    while (same) {
        na = Read(fa, bufferA, BUFFER);
        nb = Read(fb, bufferB, BUFFER);
        same = na == nb && na >= 0 && memcmp(bufferA, bufferB, na) == 0;
        if (na <= 0)
            break;
    }
    if (fa)
        Close(fa);
    if (fb)
        Close(fb);
    return same;
}

static int CopyDrawer(const char *from, const char *to)
{
    struct FileInfoBlock *fib = AllocDosObject(DOS_FIB, NULL);
    BPTR dir = Lock(from, SHARED_LOCK);
    char source[PATH], target[PATH];
    int ok = 1;
    if (!fib || !dir || !Examine(dir, fib)) {
        Say("copyfiles: cannot read the drawer", from, IoErr());
        ok = 0;
    }
    while (ok && ExNext(dir, fib)) {
        LONG bytes;
        if (fib->fib_DirEntryType > 0)
            continue;
        Join(source, from, fib->fib_FileName);
        Join(target, to, fib->fib_FileName);
        bytes = CopyFile(source, target);
        if (bytes < 0 || !SameFiles(source, target)) {
            Say("copyfiles: copy differs or failed:", target, IoErr());
            ok = 0;
        } else {
            Say("copied", fib->fib_FileName, bytes);
        }
    }
    if (dir)
        UnLock(dir);
    if (fib)
        FreeDosObject(DOS_FIB, fib);
    return ok;
}

int main(void)
{
    IPTR args[2] = {0, 0};
    struct RDArgs *rd = ReadArgs("FROM,TO/A", args, NULL);
    struct Process *me = (struct Process *)FindTask(NULL);
    int ok;
    if (!rd) {
        PrintFault(IoErr(), "copyfiles");
        return 10;
    }
    me->pr_WindowPtr = (APTR)-1; /* no requester for a missing volume */
    ok = MakeDrawers((const char *)args[1]);
    if (ok && args[0])
        ok = CopyDrawer((const char *)args[0], (const char *)args[1]);
    FreeArgs(rd);
    return ok ? 0 : 10;
}
