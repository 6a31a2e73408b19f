#include "loadseg_vector.h"
#include "exec_calls.h"
#include "library_base.h"
#include "library_call.h"

LoadSegFunction CurrentLoadSeg(Library *DOSBase)
{
    return reinterpret_cast<LoadSegFunction>(ReadVector(DOSBase, dos_vector::LoadSeg));
}

bool ReplaceLoadSeg(APTR expected, APTR desired, Library *DOSBase, Library *SysBase)
{
    if (!SwapVector(DOSBase, dos_vector::LoadSeg, expected, desired))
        return false;
    MarkLibraryChanged(DOSBase);
    SumLibrary(DOSBase, SysBase);
    return true;
}
