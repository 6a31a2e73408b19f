#include "installer.h"
#include "dos_calls.h"
#include "entry_stub.h"
#include "exec_calls.h"
#include "library_call.h"
#include "replacement_loader.h"

static const char FAILURE_MESSAGE[] = "Could not patch LoadSeg\n";
const ULONG DRAIN_STEP_TICKS = 1;

static LoadSegFunction AsLoader(APTR function)
{
    return reinterpret_cast<LoadSegFunction>(function);
}

static void SetSavedLoader(EntryStub *stub, LoadSegFunction loader)
{
    __atomic_store_n(&oldLoadSeg, loader, __ATOMIC_SEQ_CST);
    SetStubSystemLoader(stub, loader);
}

enum class Install { Installed, Refused, NotPublished };

// Forbid holds only this CPU on SMP systems, so callers elsewhere may enter
// the stub the moment the vector changes: the saved loader is set from the
// vector before, and kept as SetFunction returns it after. An empty vector
// is not patched at all; a SetFunction that still hands back null (another
// CPU emptied the vector meanwhile) gets its null back.
static Install InstallPatch(EntryStub *stub, Library *DOSBase, Library *SysBase)
{
    Forbid(SysBase);
    LoadSegFunction previous = AsLoader(ReadVector(DOSBase, dos_vector::LoadSeg));
    Install result = Install::NotPublished;
    if (previous) {
        SetSavedLoader(stub, previous);
        previous = AsLoader(SetFunction(DOSBase, LOADSEG_OFFSET, EntryStubCode(stub), SysBase));
        if (previous) {
            SetSavedLoader(stub, previous);
            result = Install::Installed;
        } else {
            SetFunction(DOSBase, LOADSEG_OFFSET, nullptr, SysBase);
            result = Install::Refused;
        }
    }
    Permit(SysBase);
    return result;
}

enum class Removal { Done, Covered };

// The vector still holds the stub: the saved loader goes back. It already
// holds the saved loader: someone restored it, the patch is gone. Anything
// else is a later program's patch that may chain to the stub: it stays, and
// so does the command.
static Removal RemovePatch(EntryStub *stub, Library *DOSBase, Library *SysBase)
{
    Forbid(SysBase);
    APTR current = ReadVector(DOSBase, dos_vector::LoadSeg);
    Removal removal = Removal::Covered;
    if (current == EntryStubCode(stub)) {
        SetFunction(DOSBase, LOADSEG_OFFSET, reinterpret_cast<APTR>(oldLoadSeg), SysBase);
        removal = Removal::Done;
    } else if (current == reinterpret_cast<APTR>(oldLoadSeg)) {
        removal = Removal::Done;
    }
    Permit(SysBase);
    return removal;
}

// Callers that raised the count before the mark may still be in the
// command's code; those after it go straight to the saved loader.
static void WaitForCallersToLeave(EntryStub *stub, Library *DOSBase)
{
    MarkCommandLeft(stub);
    while (StubCallers(stub) != 0)
        Delay(DRAIN_STEP_TICKS, DOSBase);
}

static int Refuse(Library *DOSBase, Library *SysBase)
{
    PutStr(FAILURE_MESSAGE, DOSBase);
    CloseLibrary(DOSBase, SysBase);
    return RETURN_FAIL;
}

// A stub that was published stays allocated after the command ends; only
// one that never was goes back to exec.
int RunSeglatch(Library *SysBase)
{
    Library *DOSBase = OpenLibrary("dos.library", 0, SysBase);
    if (!DOSBase)
        return RETURN_FAIL;

    EntryStub *stub = MakeEntryStub(&Dos_25_MyLoadSeg, SysBase);
    if (!stub)
        return Refuse(DOSBase, SysBase);
    switch (InstallPatch(stub, DOSBase, SysBase)) {
    case Install::NotPublished:
        FreeEntryStub(stub, SysBase);
        return Refuse(DOSBase, SysBase);
    case Install::Refused:
        WaitForCallersToLeave(stub, DOSBase);
        return Refuse(DOSBase, SysBase);
    case Install::Installed:
        break;
    }

    do
        Wait(SIGBREAKF_CTRL_C, SysBase);
    while (RemovePatch(stub, DOSBase, SysBase) != Removal::Done);

    WaitForCallersToLeave(stub, DOSBase);
    CloseLibrary(DOSBase, SysBase);
    return RETURN_OK;
}
