/* Brevanta's side of the plug-in's service tables, served by the real
   dos.library and exec: files through Open/Close/FRead/Seek/FGetC, memory
   through AllocVec/FreeVec with a cap on the bytes held at once. */
#ifndef FLICHOST_HOST_TABLES_H
#define FLICHOST_HOST_TABLES_H

#include <exec/types.h>

/* Words of the HostInterface record. */
enum { HI_VERSION = 0, HI_CRT = 2, HI_SYS = 3, HI_DOS = 4, HI_WORDS = 5 };

struct HostUsage {
    LONG blocks;      /* blocks allocated and not yet freed */
    ULONG bytes;      /* bytes of those blocks */
    LONG refused;     /* allocations refused by the cap or by exec */
    LONG files;       /* files open */
    char announced[64];
};

/* Fills `words` (HI_WORDS of them) with the tables; `interfaceVersion` goes
   into word 0. */
void SetUpHostInterface(IPTR *words, LONG interfaceVersion);

/* 0 means no cap. */
void SetMemoryCap(ULONG bytes);

const struct HostUsage *HostUsage(void);

#endif
