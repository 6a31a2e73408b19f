/* flichost: an AROS-native stand-in for Brevanta that drives flic.bvp over
   the real dos.library and exec, and writes one line per delivered frame
   (its CRC-32) for the Linux side to compare.

   usage: flichost MODULE PLAN OUT HOSTVERSION HOSTREVISION INTERFACEVERSION

   Each PLAN line: NAME FILE FORM CAP ORDER [ORDER2]
     FORM 8 or 32; CAP the host's memory cap in bytes (0: none); ORDER a
     comma-separated list of frame indices for the first handle, ORDER2 one
     for a second handle of the same file, served in turns with the first. */
#include <proto/dos.h>
#include <proto/exec.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "crc32.h"
#include "host_tables.h"
#include "plugin_module.h"

/* Indices into the records shared with the plug-in, which are handled here as plain arrays of IPTR
   words. */
enum { PI_HOST_VERSION = 3, PI_HOST_REVISION = 4, PI_WORDS = 14 };
enum { AI_WIDTH = 0, AI_HEIGHT = 1, AI_FRAMES = 3, AI_FIRST_OPEN_VALUE = 6, AI_DEPTH = 10, AI_SECOND_OPEN_VALUE = 12,
       AI_WORDS = 13 };
enum { FR_FLAGS = 7, FR_PALETTE = 8, FR_DEPTH = 10, FR_WORDS = 11 };
enum { EIGHT_BIT = 2, MAX_ORDER = 4096, UNTOUCHED = 0x7EADBEEF };

struct Handle {
    const char *label;
    void *anim;
    LONG width, height;
    LONG order[MAX_ORDER];
    int count, next;
};

/* The leading fields of the plug-in's own handle, as plugin/anim_handle.h
   lays them out: read only to report the file length its open found. */
struct PluginHandleView {
    /* OpenHandle() casts the plug-in's handle to this view, so the order and size of each field
       before fileLength must match, or the length line reports some other field. */
    void *file;
    LONG width, height, depth, nextFrame, frameCount, delay, isFlc;
    void *pixels, *chunkBuf;
    ULONG palette[256], framePalette[256];
    ULONG chunkBufSize;
    LONG firstChunk;
    ULONG fileLength;
};

static struct PluginFunctions plugin;
static IPTR hostInterface[HI_WORDS];

/* Turns "0,2,1" into three entries and returns 3. A NULL text, as for a plan line without ORDER2,
   gives 0, and indices beyond MAX_ORDER are dropped. */
static int ParseOrder(const char *text, LONG *order)
{
    int count = 0;
    char *end;
    while (text && *text && count < MAX_ORDER) {
        order[count++] = strtol(text, &end, 10);
        text = *end == ',' ? end + 1 : NULL;
    }
    return count;
}

static ULONG FrameCrc(const UBYTE *frame, const IPTR *request, LONG pixels, int form)
{
    static const ULONG zeros[256];
    const ULONG *palette;
    ULONG crc;
    /* A 32-bit frame carries its colours in the pixels: 64 x 40 is 2560 pixels, so 10240 bytes are
       summed. */
    if (form == 32)
        return Crc32(0, frame, (ULONG)pixels * 4);
    /* An 8-bit frame's CRC runs on from the pixels into the 1024 palette bytes, so a wrong colour
       changes it too. A missing palette counts as 256 zero entries, which keeps the summed length
       the same. */
    crc = Crc32(0, frame, (ULONG)pixels);
    palette = request[FR_PALETTE] ? (const ULONG *)request[FR_PALETTE] : zeros;
    return Crc32(crc, (const UBYTE *)palette, sizeof(zeros));
}

/* Serves the handle's next request; keeps the frame in *kept when asked to,
   else frees it at once. */
static void ServeNext(FILE *out, const char *name, struct Handle *h, int form, void **kept)
{
    IPTR request[FR_WORDS];
    /* The position moves on before the load, so a refused frame is reported once and the loop in
       RunCase() still ends. */
    LONG index = h->order[h->next++];
    UBYTE *frame;
    memset(request, 0, sizeof(request));
    request[FR_FLAGS] = form == 8 ? EIGHT_BIT : 0;
    request[FR_DEPTH] = UNTOUCHED;
    frame = plugin.LoadFrame(h->anim, index, request);
    if (!frame) {
        fprintf(out, "frame %s %s %ld null refused=%ld\n", name, h->label, (long)index, (long)HostUsage()->refused);
        return;
    }
    fprintf(out, "frame %s %s %ld %08lx\n", name, h->label, (long)index,
            (unsigned long)FrameCrc(frame, request, h->width * h->height, form));
    /* Only the first frame delivered is kept; once *kept is set, later ones are freed here. */
    if (kept && !*kept)
        *kept = frame;
    else
        plugin.FreeFrame(frame);
}

static int OpenHandle(FILE *out, const char *name, const char *file, struct Handle *h, int report)
{
    IPTR info[AI_WORDS];
    int i;
    /* The marker shows which words OpenAnim() left alone; a depth still holding it is printed as
       unknown. */
    for (i = 0; i < AI_WORDS; i++)
        info[i] = UNTOUCHED;
    info[AI_FIRST_OPEN_VALUE] = 0;
    info[AI_SECOND_OPEN_VALUE] = 0;
    h->anim = plugin.OpenAnim(file, info);
    if (!h->anim) {
        if (report)
            fprintf(out, "open %s refused refused=%ld\n", name, (long)HostUsage()->refused);
        return 0;
    }
    h->width = (LONG)info[AI_WIDTH];
    h->height = (LONG)info[AI_HEIGHT];
    if (report) {
        fprintf(out, "open %s format=%s width=%ld height=%ld frames=%ld ", name, plugin.GetAnimFormat(h->anim),
                (long)info[AI_WIDTH], (long)info[AI_HEIGHT], (long)info[AI_FRAMES]);
        if (info[AI_DEPTH] == UNTOUCHED)
            fprintf(out, "depth=unknown");
        else
            fprintf(out, "depth=%ld", (long)info[AI_DEPTH]);
        fprintf(out, " delay_ms=%ld\n", (long)plugin.GetFrameDelay(h->anim));
        fprintf(out, "length %s %lu\n", name, (unsigned long)((struct PluginHandleView *)h->anim)->fileLength);
    }
    return 1;
}

static void RunCase(FILE *out, char *line)
{
    /* Static, as each order list alone takes 16 KB, much for a stack. The fields therefore survive
       from one plan line to the next. */
    static struct Handle a, b;
    const struct HostUsage *use = HostUsage();
    char *name = strtok(line, " \t\n");
    char *file = strtok(NULL, " \t\n");
    char *form = strtok(NULL, " \t\n");
    char *cap = strtok(NULL, " \t\n");
    char *orderA = strtok(NULL, " \t\n");
    char *orderB = strtok(NULL, " \t\n");
    void *kept = NULL;
    int bits;
    /* Blank lines, lines starting with # and lines with fewer than five fields are skipped without
       output. */
    if (!name || name[0] == '#' || !orderA)
        return;
    bits = atoi(form);
    /* The cap is set before the open, so it is already in force for what the plug-in requests
       there. */
    SetMemoryCap(strtoul(cap, NULL, 10));
    a.label = "A";
    b.label = "B";
    a.next = b.next = 0;
    a.count = ParseOrder(orderA, a.order);
    b.count = ParseOrder(orderB, b.order);
    if (OpenHandle(out, name, file, &a, 1)) {
        if (b.count && !OpenHandle(out, name, file, &b, 0))
            fprintf(out, "open %s second handle refused refused=%ld\n", name, (long)HostUsage()->refused);
        /* The handles alternate until both lists are used up: orders 0,1,2 and 2,0 are served as
           A0, B2, A1, B0, A2. This shows whether one handle's decoding disturbs the other's. */
        while (a.next < a.count || (b.anim && b.next < b.count)) {
            if (a.next < a.count)
                ServeNext(out, name, &a, bits, &kept);
            if (b.anim && b.next < b.count)
                ServeNext(out, name, &b, bits, NULL);
        }
        plugin.CloseAnim(a.anim);
        if (b.anim)
            plugin.CloseAnim(b.anim);
        /* A later case without ORDER2 never opens b, so a stale pointer left here would be closed
           a second time. */
        a.anim = b.anim = NULL;
        if (kept)
            plugin.FreeFrame(kept); /* a frame outlives its handle */
    }
    /* Written after the handles and the kept frame are released, and also when the open was
       refused, so blocks or files still held show up under this case's name. */
    fprintf(out, "close %s blocks=%ld bytes=%lu files=%ld\n", name, (long)use->blocks,
            (unsigned long)use->bytes, (long)use->files);
    /* Flushing after each case keeps its lines in the file even if a later case crashes. */
    fflush(out);
}

static LONG Initialise(FILE *out, GetProcAddressFn lookup, LONG version, LONG revision, LONG iface)
{
    IPTR info[PI_WORDS];
    LONG result;
    int missing = LookUpFunctions(lookup, &plugin);
    /* The lower-case name tests the lookup itself: one that compares case exactly answers null. */
    fprintf(out, "lookup missing=%d unknown=%s\n", missing, lookup("initplugin") ? "found" : "null");
    /* Returning 0 makes main() skip the plan and ClosePlugin(), so no pointer that was not found
       is called. */
    if (missing)
        return 0;
    memset(info, 0, sizeof(info));
    info[PI_HOST_VERSION] = version;
    info[PI_HOST_REVISION] = revision;
    /* The interface array is static, so a pointer to it that the plug-in keeps stays valid after
       this function returns. */
    SetUpHostInterface(hostInterface, iface);
    result = plugin.InitPlugin(info, hostInterface);
    /* The version words are read back from info after the call, so the line shows what
       InitPlugin() left in them. */
    fprintf(out, "init result=%ld words=%ld.%ld announced=%s extensions(8)=%ld\n", (long)result,
            (long)info[PI_HOST_VERSION], (long)info[PI_HOST_REVISION], HostUsage()->announced,
            (long)plugin.GetExtensions(8));
    return result;
}

int main(int argc, char **argv)
{
    /* This comes to 32768 bytes, about two full lists at four characters an index, such as "383,".
       fgets() would split a longer line and its rest would be read as another case. */
    static char line[4 * MAX_ORDER * 2];
    BPTR segments;
    GetProcAddressFn lookup;
    FILE *plan, *out;
    if (argc != 7) {
        printf("usage: flichost MODULE PLAN OUT HOSTVERSION HOSTREVISION INTERFACEVERSION\n");
        return 10;
    }
    plan = fopen(argv[2], "r");
    out = fopen(argv[3], "w");
    if (!plan || !out) {
        printf("flichost: cannot open %s or %s\n", argv[2], argv[3]);
        return 10;
    }
    lookup = LoadPlugin(argv[1], &segments, out);
    fprintf(out, "loaded %s entry=%s\n", segments ? "yes" : "no", lookup ? "found" : "missing");
    if (lookup && Initialise(out, lookup, atol(argv[4]), atol(argv[5]), atol(argv[6]))) {
        while (fgets(line, sizeof(line), plan))
            RunCase(out, line);
        plugin.ClosePlugin();
    }
    /* Counted after ClosePlugin(), so whatever the plug-in still holds at the very end appears
       here. */
    fprintf(out, "end blocks=%ld files=%ld\n", (long)HostUsage()->blocks, (long)HostUsage()->files);
    fclose(out);
    fclose(plan);
    /* Unloading comes last because the function pointers in plugin lead into these segments; no
       plug-in call may follow. */
    if (segments)
        UnLoadSeg(segments);
    printf("flichost: done, %s\n", argv[3]);
    /* Code 0 says only that the run reached its end; refused opens, null frames and a failed
       set-up are told in OUT alone. */
    return 0;
}
