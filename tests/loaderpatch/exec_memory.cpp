// exec.library's memory: AllocMem, FreeMem and CacheClearU. Blocks asked for
// with MEMF_EXECUTABLE can run code only from the next CacheClearU on, as
// code written into memory may not be seen by instruction fetch before it;
// other blocks never can.
#include "sim_platform.h"

#include <sys/mman.h>

namespace {

APTR AllocMem(uintptr_t size, ULONG requirements, Library *SysBase)
{
    Platform &platform = EnterLibrary(SysBase);
    if (size == 0)
        return nullptr;
    void *block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return nullptr;
    platform.Allocated({reinterpret_cast<uintptr_t>(block), size, requirements, false});
    return block;
}

void FreeMem(APTR block, uintptr_t size, Library *SysBase)
{
    Platform &platform = EnterLibrary(SysBase);
    if (block && platform.Freed(reinterpret_cast<uintptr_t>(block), size))
        munmap(block, size);
}

void CacheClearU(Library *SysBase)
{
    Platform &platform = EnterLibrary(SysBase);
    for (const Allocation &allocation : platform.Allocations()) {
        if (!allocation.freed && (allocation.requirements & MEMF_EXECUTABLE))
            mprotect(reinterpret_cast<void *>(allocation.address), allocation.size, PROT_READ | PROT_WRITE | PROT_EXEC);
    }
}

}  // namespace

void InstallExecMemoryFunctions(SimLibrary &exec)
{
    exec.SetVector(exec_vector::AllocMem, reinterpret_cast<APTR>(&AllocMem));
    exec.SetVector(exec_vector::FreeMem, reinterpret_cast<APTR>(&FreeMem));
    exec.SetVector(exec_vector::CacheClearU, reinterpret_cast<APTR>(&CacheClearU));
}
