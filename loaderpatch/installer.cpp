#include "installer.h"
#include "dos_calls.h"
#include "drain_notice.h"
#include "entry_stub.h"
#include "exec_calls.h"
#include "loadseg_vector.h"
#include "replacement_loader.h"

static const char FAILURE_MESSAGE[] = "Could not patch LoadSeg\n";
const ULONG DRAIN_STEP_TICKS = 1;
// How long callers may keep the command waiting before it says so: 150
// ticks of 1/50 s.
const int DRAIN_NOTICE_STEPS = 150;

static void SetSavedLoader(EntryStub *stub, LoadSegFunction loader)
{
    __atomic_store_n(&oldLoadSeg, loader, __ATOMIC_SEQ_CST);
    SetStubSystemLoader(stub, loader);
}

// Callers on other CPUs may enter the stub the moment the vector holds it,
// and Forbid holds none of them, so the saved loader is set to the value the
// exchange expects before each try; a try that finds the vector changed
// meanwhile starts again from what it holds now. An empty vector is not
// patched at all.
static bool InstallPatch(EntryStub *stub, Library *DOSBase, Library *SysBase)
{
    bool installed = false;
    Forbid(SysBase);
    for (;;) {
        LoadSegFunction previous = CurrentLoadSeg(DOSBase);
        if (!previous)
            break;
        SetSavedLoader(stub, previous);
        if (ReplaceLoadSeg(reinterpret_cast<APTR>(previous), EntryStubCode(stub), DOSBase, SysBase)) {
            installed = true;
            break;
        }
    }
    Permit(SysBase);
    return installed;
}

// The saved loader goes back only where the vector still holds the stub.
// Anything else stays: a later patch that chains to the stub reaches the
// saved loader through it once the command has left, and a vector someone
// else has already changed back is theirs.
static void RemovePatch(EntryStub *stub, Library *DOSBase, Library *SysBase)
{
    Forbid(SysBase);
    ReplaceLoadSeg(EntryStubCode(stub), reinterpret_cast<APTR>(oldLoadSeg), DOSBase, SysBase);
    Permit(SysBase);
}

static void SayWhyStillWaiting(int callers, Library *DOSBase)
{
    char line[DRAIN_NOTICE_SIZE];
    FormatDrainNotice(callers, line);
    PutStr(line, DOSBase);
}

// Callers that raised the count before the mark may still be in the
// command's code; those after it go straight to the saved loader. A load
// handed to the emulator lasts as long as the emulator takes, so when the
// wait grows long the user is told once what it waits for.
static void WaitForCallersToLeave(EntryStub *stub, Library *DOSBase)
{
    MarkCommandLeft(stub);
    int waited = 0;  // steps, counted up to the notice only
    for (;;) {
        int callers = StubCallers(stub);
        if (callers == 0)
            return;
        if (waited == DRAIN_NOTICE_STEPS)
            SayWhyStillWaiting(callers, DOSBase);
        if (waited <= DRAIN_NOTICE_STEPS)
            waited++;
        Delay(DRAIN_STEP_TICKS, DOSBase);
    }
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
    if (!InstallPatch(stub, DOSBase, SysBase)) {
        FreeEntryStub(stub, SysBase);
        return Refuse(DOSBase, SysBase);
    }

    Wait(SIGBREAKF_CTRL_C, SysBase);
    RemovePatch(stub, DOSBase, SysBase);
    WaitForCallersToLeave(stub, DOSBase);
    CloseLibrary(DOSBase, SysBase);
    return RETURN_OK;
}
