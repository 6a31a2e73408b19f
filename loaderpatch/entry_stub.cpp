#include "entry_stub.h"
#include "exec_calls.h"

#include <stddef.h>

extern "C" const unsigned char entry_stub_template[], entry_stub_template_end[];

static_assert(offsetof(EntryStub, routing) == 0 && offsetof(EntryStub, system_loader) == 8 &&
                  offsetof(EntryStub, callers) == CACHE_LINE && offsetof(EntryStub, code) == 2 * CACHE_LINE,
              "EntryStub must match the header of entry_stub_template");

static IPTR StubSize()
{
    // Covers the 24-byte header and the code after it; FreeMem must get the same size as AllocMem
    // did.
    return IPTR(entry_stub_template_end - entry_stub_template);
}

// exec aligns blocks to less than a cache line: the stub starts at the
// first line boundary in a block one line longer.
static IPTR BlockSize()
{
    return StubSize() + CACHE_LINE;
}

EntryStub *MakeEntryStub(LoadSegFunction routing, Library *SysBase)
{
    unsigned char *block = static_cast<unsigned char *>(AllocMem(BlockSize(), MEMF_PUBLIC | MEMF_EXECUTABLE, SysBase));
    if (!block)
        return nullptr;
    IPTR start = (reinterpret_cast<IPTR>(block) + CACHE_LINE - 1) & ~IPTR(CACHE_LINE - 1);
    unsigned char *copy = reinterpret_cast<unsigned char *>(start);
    for (IPTR i = 0; i < StubSize(); i++)
        copy[i] = entry_stub_template[i];
    EntryStub *stub = reinterpret_cast<EntryStub *>(copy);
    stub->routing = routing;
    stub->system_loader = nullptr;
    stub->block = block;
    stub->callers = 0;
    CacheClearU(SysBase);
    return stub;
}

void FreeEntryStub(EntryStub *stub, Library *SysBase)
{
    FreeMem(stub->block, BlockSize(), SysBase);
}

APTR EntryStubCode(EntryStub *stub)
{
    return stub->code;
}

void SetStubSystemLoader(EntryStub *stub, LoadSegFunction system_loader)
{
    __atomic_store_n(&stub->system_loader, system_loader, __ATOMIC_SEQ_CST);
}

void MarkCommandLeft(EntryStub *stub)
{
    (void)__atomic_exchange_n(&stub->routing, nullptr, __ATOMIC_SEQ_CST);
}

int StubCallers(EntryStub *stub)
{
    return __atomic_load_n(&stub->callers, __ATOMIC_SEQ_CST);
}
