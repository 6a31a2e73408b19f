#include "installer.h"
#include "callers_inside.h"
#include "dos_calls.h"
#include "exec_calls.h"
#include "replacement_loader.h"

static const char FAILURE_MESSAGE[] = "Could not patch LoadSeg\n";
const ULONG DRAIN_STEP_TICKS = 1;
const ULONG GRACE_TICKS = 50;  // one second at 50 ticks a second

static APTR Replacement()
{
    return reinterpret_cast<APTR>(&Dos_25_MyLoadSeg);
}

// A null previous function would leave every later LoadSeg jumping to
// address 0, so the vector gets its null back before anyone can call it.
static bool InstallPatch(Library *DOSBase, Library *SysBase)
{
    Forbid(SysBase);
    oldLoadSeg = reinterpret_cast<LoadSegFunction>(SetFunction(DOSBase, LOADSEG_OFFSET, Replacement(), SysBase));
    if (!oldLoadSeg)
        SetFunction(DOSBase, LOADSEG_OFFSET, nullptr, SysBase);
    Permit(SysBase);
    return oldLoadSeg != nullptr;
}

// Restores only while the vector still holds our function: a program that
// patched it after us keeps its patch, and we go on waiting.
static bool RemovePatch(Library *DOSBase, Library *SysBase)
{
    Forbid(SysBase);
    bool ours = ReadVector(DOSBase, dos_vector::LoadSeg) == Replacement();
    if (ours)
        SetFunction(DOSBase, LOADSEG_OFFSET, reinterpret_cast<APTR>(oldLoadSeg), SysBase);
    Permit(SysBase);
    return ours;
}

// A caller that read the vector just before it was restored may not have
// raised the count yet, and one that has lowered it may still be on its way
// out; we assume no caller stays on those few instructions around the count
// for as long as the grace period.
static void WaitForCallersToLeave(Library *DOSBase)
{
    do {
        while (CallersInside() != 0)
            Delay(DRAIN_STEP_TICKS, DOSBase);
        Delay(GRACE_TICKS, DOSBase);
    } while (CallersInside() != 0);
}

int RunSeglatch(Library *SysBase)
{
    Library *DOSBase = OpenLibrary("dos.library", 0, SysBase);
    if (!DOSBase)
        return RETURN_FAIL;

    if (!InstallPatch(DOSBase, SysBase)) {
        PutStr(FAILURE_MESSAGE, DOSBase);
        CloseLibrary(DOSBase, SysBase);
        return RETURN_FAIL;
    }

    do
        Wait(SIGBREAKF_CTRL_C, SysBase);
    while (!RemovePatch(DOSBase, SysBase));

    WaitForCallersToLeave(DOSBase);
    CloseLibrary(DOSBase, SysBase);
    return RETURN_OK;
}
