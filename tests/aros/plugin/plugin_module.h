/* The plug-in as Brevanta holds it: loaded by dos.library's LoadSeg, its
   entry record found by its magic, its functions looked up by name. */
#ifndef FLICHOST_PLUGIN_MODULE_H
#define FLICHOST_PLUGIN_MODULE_H

#include <dos/dos.h>
#include <exec/types.h>
#include <stdio.h>

typedef void *(*GetProcAddressFn)(const char *name);

struct PluginFunctions {
    LONG (*InitPlugin)(IPTR *info, IPTR *host);
    void (*ClosePlugin)(void);
    void *(*OpenAnim)(const char *name, IPTR *info);
    void *(*LoadFrame)(void *anim, LONG index, IPTR *request);
    void (*FreeFrame)(void *frame);
    LONG (*GetFrameDelay)(void *anim);
    void (*CloseAnim)(void *anim);
    const char *(*GetAnimFormat)(void *anim);
    LONG (*GetExtensions)(LONG question);
};

/* Loads `path`, writes one line per segment (its size and first bytes) to
   `log`, and returns the lookup function of the entry record, or NULL. */
GetProcAddressFn LoadPlugin(const char *path, BPTR *segments, FILE *log);

/* Looks up the nine functions; returns how many were missing. */
int LookUpFunctions(GetProcAddressFn lookup, struct PluginFunctions *functions);

#endif
