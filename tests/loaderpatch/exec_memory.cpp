// exec.library's memory: AllocMem, FreeMem and CacheClearU. Blocks asked for
// with MEMF_EXECUTABLE can run code only from the next CacheClearU on, as
// code written into memory may not be seen by instruction fetch before it;
// other blocks never can. Blocks are aligned to 16 bytes, as exec's are on
// 64-bit x86, and never to more.
#include "sim_platform.h"

#include <sys/mman.h>

namespace {

APTR AllocMem(uintptr_t size, ULONG requirements, Library *SysBase)
{
    Platform &platform = EnterLibrary(SysBase);
    if (size == 0)
        return nullptr;
    void *mapping = mmap(nullptr, size + BLOCK_OFFSET, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    uintptr_t block = reinterpret_cast<uintptr_t>(mapping) + BLOCK_OFFSET;
    platform.Allocated({block, size, requirements, false});
    return reinterpret_cast<APTR>(block);
}

void FreeMem(APTR block, uintptr_t size, Library *SysBase)
{
    Platform &platform = EnterLibrary(SysBase);
    if (block && platform.Freed(reinterpret_cast<uintptr_t>(block), size))
        munmap(static_cast<char *>(block) - BLOCK_OFFSET, size + BLOCK_OFFSET);
}

void CacheClearU(Library *SysBase)
{
    Platform &platform = EnterLibrary(SysBase);
    for (const Allocation &allocation : platform.Allocations()) {
        if (!allocation.freed && (allocation.requirements & MEMF_EXECUTABLE))
            mprotect(reinterpret_cast<void *>(allocation.address - BLOCK_OFFSET), allocation.size + BLOCK_OFFSET,
                     PROT_READ | PROT_WRITE | PROT_EXEC);
    }
}

}  // namespace

void InstallExecMemoryFunctions(SimLibrary &exec)
{
    exec.SetVector(exec_vector::AllocMem, reinterpret_cast<APTR>(&AllocMem));
    exec.SetVector(exec_vector::FreeMem, reinterpret_cast<APTR>(&FreeMem));
    exec.SetVector(exec_vector::CacheClearU, reinterpret_cast<APTR>(&CacheClearU));
}
