// The entry stub: what vector 25 points to while the command runs. It is a
// small block of exec memory that the command fills with a copy of
// entry_stub_template and never frees, so a caller that has read the vector
// can be held up anywhere for any length of time and still only ever
// executes memory that exists.
//
// The stub raises callers and reads routing. While routing is set it calls
// it, lowers callers and returns; once the command has cleared routing it
// lowers callers and jumps to system_loader, so a late caller never holds
// the count over a whole system load. Every instruction a caller can be on
// while callers is zero lies in the stub or in the system loader, and the
// command's own code runs only between the raise and the lower. The
// command, on Ctrl-C, clears routing and waits for callers to reach zero:
// whoever raises the count after the clear finds routing cleared and never
// enters the command's code.
#pragma once

#include "dos_exec.h"

const int CACHE_LINE = 64;

// The block's header, one cache line for the routing words and one for the
// count; the stub's code follows on the next line. The layout is the
// template's (entry_stub_template.cpp).
struct EntryStub {
    LoadSegFunction routing;        // the command's replacement loader; null once it has left
    LoadSegFunction system_loader;  // the loader that vector 25 held before
    APTR block;                     // the allocation the stub lies in, for FreeEntryStub
    alignas(CACHE_LINE) int callers;  // callers between the raise and the lower
    alignas(CACHE_LINE) unsigned char code[1];
};

// Allocates and fills a stub that routes through routing, with no system
// loader yet; null when exec has no memory for it.
EntryStub *MakeEntryStub(LoadSegFunction routing, Library *SysBase);
// Gives a stub that was never published back to exec.
void FreeEntryStub(EntryStub *stub, Library *SysBase);

// The function to put into vector 25.
APTR EntryStubCode(EntryStub *stub);
void SetStubSystemLoader(EntryStub *stub, LoadSegFunction system_loader);

// Clears routing with a locked instruction, so that the clear and the
// following reads of callers are ordered against a caller's locked raise
// and its read of routing: one of the two always sees the other.
void MarkCommandLeft(EntryStub *stub);
int StubCallers(EntryStub *stub);
