#include "entry_stub.h"
#include "exec_calls.h"

#include <stddef.h>

extern "C" const unsigned char entry_stub_template[], entry_stub_template_end[];

static_assert(offsetof(EntryStub, routing) == 0 && offsetof(EntryStub, system_loader) == 8 &&
                  offsetof(EntryStub, callers) == 16,
              "EntryStub must match the header of entry_stub_template");

static IPTR StubSize()
{
    return IPTR(entry_stub_template_end - entry_stub_template);
}

EntryStub *MakeEntryStub(LoadSegFunction routing, Library *SysBase)
{
    unsigned char *block = static_cast<unsigned char *>(AllocMem(StubSize(), MEMF_PUBLIC | MEMF_EXECUTABLE, SysBase));
    if (!block)
        return nullptr;
    for (IPTR i = 0; i < StubSize(); i++)
        block[i] = entry_stub_template[i];
    EntryStub *stub = reinterpret_cast<EntryStub *>(block);
    stub->routing = routing;
    stub->system_loader = nullptr;
    stub->callers = 0;
    CacheClearU(SysBase);
    return stub;
}

void FreeEntryStub(EntryStub *stub, Library *SysBase)
{
    FreeMem(stub, StubSize(), SysBase);
}

// The code follows the header's last field, the 4-byte count.
APTR EntryStubCode(EntryStub *stub)
{
    return reinterpret_cast<unsigned char *>(&stub->callers) + sizeof(stub->callers);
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
