#include "loadseg_vector.h"
#include "exec_calls.h"
#include "library_base.h"
#include "library_call.h"

LoadSegFunction CurrentLoadSeg(Library *DOSBase)
{
    return reinterpret_cast<LoadSegFunction>(ReadVector(DOSBase, dos_vector::LoadSeg));
}

// Marked before the exchange, as SetFunction does, so a SumLibrary on
// another CPU never meets the new vector unmarked; and again after it, as
// such a SumLibrary may have cleared the mark before the exchange, and the
// sum it recorded then misses the change.
bool ReplaceLoadSeg(APTR expected, APTR desired, Library *DOSBase, Library *SysBase)
{
    MarkLibraryChanged(DOSBase);
    if (!SwapVector(DOSBase, dos_vector::LoadSeg, expected, desired))
        return false;
    MarkLibraryChanged(DOSBase);
    SumLibrary(DOSBase, SysBase);
    return true;
}
