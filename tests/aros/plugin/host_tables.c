/*
 * Serves the plug-in's calls through three tables of function addresses, each at the slot where
 * the plug-in looks for it. SetUpHostInterface hands the tables over and so has to run before the
 * plug-in is initialised. The memory and file functions keep their counts in one shared record,
 * which HostUsage lends out for reading.
 */
#include "host_tables.h"

#include <dos/dos.h>
#include <exec/memory.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <string.h>

/* Slots of the tables the plug-in calls. */
enum { CRT_MALLOC = 0, CRT_CALLOC = 1, CRT_REALLOC = 2, CRT_FREE = 3, CRT_PRINTF = 17, CRT_SLOTS = 18 };
enum { SYS_ANNOUNCE = 19, SYS_SLOTS = 20 };
enum { DOS_OPEN = 0, DOS_CLOSE = 1, DOS_SEEK = 2, DOS_READ = 3, DOS_FGETC = 5, DOS_OPEN_TAGS = 32, DOS_SLOTS = 33 };

/* The plug-in's seek modes. */
enum { FROM_CURRENT = 0, FROM_START = 1 };

static struct HostUsage usage;
static ULONG memoryCap;

/* Each block carries its size in front, so the cap counts what is held. */
struct BlockHead { ULONG size; ULONG pad; };

static void *AllocateCounted(ULONG size, ULONG flags)
{
    struct BlockHead *head;
    /* With a cap of 1000 and 900 bytes held, a request for 100 passes and one for 101 is refused.
       The fixed limit keeps the sum with the head's size from wrapping. */
    if (size > 0x7FFFFFF0u || (memoryCap && size > memoryCap - usage.bytes)) {
        usage.refused++;
        return NULL;
    }
    head = AllocVec(size + sizeof(*head), flags);
    if (!head) {
        usage.refused++;
        return NULL;
    }
    head->size = size;
    usage.blocks++;
    usage.bytes += size;
    /* The caller gets the address just behind the head; HostFree steps back by one head to find
       the size again. */
    return head + 1;
}

static void *HostMalloc(ULONG size) { return AllocateCounted(size, MEMF_ANY); }

static void *HostCalloc(ULONG count, ULONG size)
{
    /* Dividing first catches products that would wrap: 0x10000 times 0x10000 would come out as 0
       in 32 bits, but 0x10000 exceeds the quotient 0x7FFF and is refused. */
    if (size != 0 && count > 0x7FFFFFF0u / size) {
        usage.refused++;
        return NULL;
    }
    return AllocateCounted(count * size, MEMF_ANY | MEMF_CLEAR);
}

static void HostFree(void *block)
{
    struct BlockHead *head;
    if (!block)
        return;
    head = (struct BlockHead *)block - 1;
    usage.blocks--;
    usage.bytes -= head->size;
    FreeVec(head);
}

/* No caller in the plug-in: refuses. */
static void *HostRealloc(void *block, ULONG size)
{
    (void)block;
    (void)size;
    return NULL;
}

static LONG HostPrintf(const char *format, void *args)
{
    (void)args;
    /* The format is printed as it stands, with its placeholders unexpanded. */
    if (format)
        PutStr(format);
    return 0;
}

static LONG HostAnnounce(IPTR *info, LONG one, const char *format, const void *none,
                         const char *extensions, LONG zero1, LONG zero2)
{
    (void)info;
    (void)none;
    /* At most 24 characters, a space, 24 more and the final zero make 50 bytes, which fit the 64
       of the field. */
    strncpy(usage.announced, format ? format : "(null)", 24);
    usage.announced[24] = 0;
    strcat(usage.announced, " ");
    strncat(usage.announced, extensions ? extensions : "(null)", 24);
    return one == 1 && zero1 == 0 && zero2 == 0;
}

static BPTR HostOpen(const char *name, LONG mode)
{
    BPTR file;
    (void)mode;
    /* Whatever mode is asked for, only an existing file is opened; a failed open leaves the count
       alone. */
    file = Open((CONST_STRPTR)name, MODE_OLDFILE);
    if (file)
        usage.files++;
    return file;
}

static BPTR HostOpenTags(const char *name, LONG mode, const ULONG *tags)
{
    (void)tags;
    return HostOpen(name, mode);
}

static LONG HostClose(BPTR file)
{
    usage.files--;
    return Close(file);
}

/* dos.library's Seek: the old position, or -1 when the seek fails (past the
   end, for one), leaving the position where it was. */
static LONG HostSeek(BPTR file, LONG position, LONG mode)
{
    if (mode == FROM_START)
        return Seek(file, position, OFFSET_BEGINNING);
    if (mode == FROM_CURRENT)
        return Seek(file, position, OFFSET_CURRENT);
    return -1;
}

static LONG HostRead(BPTR file, void *buffer, LONG length)
{
    /* Blocks of one byte make the result a count of bytes, so a short read tells how many arrived. */
    return FRead(file, buffer, 1, length);
}

static LONG HostFGetC(BPTR file) { return FGetC(file); }

void SetMemoryCap(ULONG bytes) { memoryCap = bytes; }

const struct HostUsage *HostUsage(void) { return &usage; }

/* The tables, filled in as far as the plug-in calls them. */
static IPTR crtTable[CRT_SLOTS] = {
    [CRT_MALLOC] = (IPTR)HostMalloc,
    [CRT_CALLOC] = (IPTR)HostCalloc,
    [CRT_REALLOC] = (IPTR)HostRealloc,
    [CRT_FREE] = (IPTR)HostFree,
    [CRT_PRINTF] = (IPTR)HostPrintf,
};
static IPTR sysTable[SYS_SLOTS] = { [SYS_ANNOUNCE] = (IPTR)HostAnnounce };
/* Slots not named here hold zero, so a further dos call in the plug-in needs its entry first. */
static IPTR dosTable[DOS_SLOTS] = {
    [DOS_OPEN] = (IPTR)HostOpen,
    [DOS_CLOSE] = (IPTR)HostClose,
    [DOS_SEEK] = (IPTR)HostSeek,
    [DOS_READ] = (IPTR)HostRead,
    [DOS_FGETC] = (IPTR)HostFGetC,
    [DOS_OPEN_TAGS] = (IPTR)HostOpenTags,
};

void SetUpHostInterface(IPTR *words, LONG interfaceVersion)
{
    /* Stays in place unless HostAnnounce overwrites it, which shows whether the plug-in announced
       its file type. */
    strcpy(usage.announced, "none");

    words[HI_VERSION] = (IPTR)interfaceVersion;
    words[1] = 0;
    words[HI_CRT] = (IPTR)crtTable;
    words[HI_SYS] = (IPTR)sysTable;
    words[HI_DOS] = (IPTR)dosTable;
}
