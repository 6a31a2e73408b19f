/* poison: fills the free memory with int3 (0xCC), block by block down to
   small sizes, and gives it back, so that code run from freed memory traps
   instead of running on as it stood. */
#include <exec/memory.h>
#include <proto/exec.h>
#include <stdio.h>
#include <string.h>

struct Block { struct Block *next; ULONG size; };

int main(void)
{
    static const ULONG sizes[] = { 1 << 20, 1 << 16, 1 << 12, 256, 32 };
    struct Block *blocks = NULL;
    unsigned long total = 0;
    unsigned s;
    for (s = 0; s < sizeof(sizes) / sizeof(sizes[0]); s++) {
        struct Block *block;
        while ((block = AllocMem(sizes[s], MEMF_ANY))) {
            memset(block, 0xCC, sizes[s]);
            block->next = blocks;
            block->size = sizes[s];
            blocks = block;
            total += sizes[s];
        }
    }
    while (blocks) {
        struct Block *next = blocks->next;
        FreeMem(blocks, blocks->size);
        blocks = next;
    }
    printf("poison: filled %lu KB of free memory with int3\n", total / 1024);
    return 0;
}
