/* showlogs DIR
   Prints each *.log file of DIR, in name order, after a line "--- NAME", as
   the hosted test run appends the logs it finds in the system folder; for a
   system whose logs stay in its own RAM:. */
#include <dos/dos.h>
#include <proto/dos.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_LOGS 64

static int ByName(const void *a, const void *b)
{
    return strcmp(*(char *const *)a, *(char *const *)b);
}

static void Show(const char *dir, const char *name)
{
    char path[512], buffer[512];
    BPTR file;
    LONG got;
    snprintf(path, sizeof(path), "%s%s", dir, name);
    printf("--- %s\n", name);
    fflush(stdout);
    file = Open((CONST_STRPTR)path, MODE_OLDFILE);
    if (!file)
        return;
    while ((got = Read(file, buffer, sizeof(buffer))) > 0)
        Write(Output(), buffer, got);
    Close(file);
}

int main(int argc, char **argv)
{
    struct FileInfoBlock *fib = AllocDosObject(DOS_FIB, NULL);
    char *names[MAX_LOGS];
    int count = 0, i;
    BPTR lock;
    if (argc != 2 || !fib || !(lock = Lock((CONST_STRPTR)argv[1], ACCESS_READ))) {
        printf("usage: showlogs DIR\n");
        return 10;
    }
    if (Examine(lock, fib)) {
        while (count < MAX_LOGS && ExNext(lock, fib)) {
            size_t length = strlen((const char *)fib->fib_FileName);
            if (length > 4 && strcmp((const char *)fib->fib_FileName + length - 4, ".log") == 0)
                names[count++] = strdup((const char *)fib->fib_FileName);
        }
    }
    UnLock(lock);
    FreeDosObject(DOS_FIB, fib);
    qsort(names, count, sizeof(names[0]), ByName);
    for (i = 0; i < count; i++)
        Show(argv[1], names[i]);
    return 0;
}
