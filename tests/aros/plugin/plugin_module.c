/*
 * Loads a module, searches its segments for the entry record and resolves the plug-in's functions
 * through the address found there. LoadPlugin logs every segment, even after FindEntry has
 * succeeded in an earlier one. The addresses point into the loaded segments, so these must stay
 * loaded while the functions are in use.
 */
#include "plugin_module.h"

#include <proto/dos.h>
#include <string.h>

static const char MAGIC[8] = { 'B', 'R', 'E', 'V', 'A', 'N', 'T', 'A' };

/* A segment: its size word (counting itself and the link) lies in front of
   the link to the next segment; the contents follow the link. */
static UBYTE *SegmentData(BPTR segment, ULONG *length)
{
    ULONG *link = (ULONG *)BADDR(segment);
    /* A size word of 108 leaves 100 bytes of contents; 8 or less leaves none. */
    ULONG size = link[-1];
    *length = size > 2 * sizeof(ULONG) ? size - 2 * sizeof(ULONG) : 0;
    return (UBYTE *)(link + 1);
}

static void LogSegment(FILE *log, int number, const UBYTE *data, ULONG length)
{
    ULONG i;
    fprintf(log, "segment %d at %p size %lu head", number, (void *)data, (unsigned long)length);
    for (i = 0; i < 8 && i < length; i++)
        fprintf(log, " %02x", data[i]);
    fprintf(log, "\n");
}

static GetProcAddressFn FindEntry(const UBYTE *data, ULONG length)
{
    ULONG at;
    ULONG value;
    /* The record takes 16 bytes: magic, a four-byte number and a four-byte address. The bound
       keeps all three inside the segment, and memcpy allows any alignment. */
    for (at = 0; at + 16 <= length; at++) {
        if (memcmp(data + at, MAGIC, sizeof(MAGIC)) != 0)
            continue;
        memcpy(&value, data + at + 8, 4);
        /* The magic alone is not enough; without the 4 behind it the search goes on. */
        if (value != 4)
            continue;
        memcpy(&value, data + at + 12, 4);
        return (GetProcAddressFn)value;
    }
    return NULL;
}

GetProcAddressFn LoadPlugin(const char *path, BPTR *segments, FILE *log)
{
    GetProcAddressFn lookup = NULL;
    BPTR segment;
    int number = 0;
    *segments = LoadSeg((CONST_STRPTR)path);
    for (segment = *segments; segment; segment = *(BPTR *)BADDR(segment), number++) {
        ULONG length;
        const UBYTE *data = SegmentData(segment, &length);
        LogSegment(log, number, data, length);
        if (!lookup)
            lookup = FindEntry(data, length);
    }
    return lookup;
}

int LookUpFunctions(GetProcAddressFn lookup, struct PluginFunctions *f)
{
    /* The order is tied to the indices below: found[3] must be LoadFrame. */
    static const char *const names[9] = { "InitPlugin", "ClosePlugin", "OpenAnim", "LoadFrame", "FreeFrame",
                                          "GetFrameDelay", "CloseAnim", "GetAnimFormat", "GetExtensions" };
    void *found[9];
    int missing = 0;
    int i;
    for (i = 0; i < 9; i++) {
        found[i] = lookup(names[i]);
        /* A missing function is stored as null, so callers check the returned count before using
           the pointers. */
        missing += found[i] == NULL;
    }
    f->InitPlugin = (LONG (*)(IPTR *, IPTR *))found[0];
    f->ClosePlugin = (void (*)(void))found[1];
    f->OpenAnim = (void *(*)(const char *, IPTR *))found[2];
    f->LoadFrame = (void *(*)(void *, LONG, IPTR *))found[3];
    f->FreeFrame = (void (*)(void *))found[4];
    f->GetFrameDelay = (LONG (*)(void *))found[5];
    f->CloseAnim = (void (*)(void *))found[6];
    f->GetAnimFormat = (const char *(*)(void *))found[7];
    f->GetExtensions = (LONG (*)(LONG))found[8];
    return missing;
}
