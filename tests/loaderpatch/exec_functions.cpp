// exec.library as the command uses it.
#include "sim_platform.h"

#include <chrono>
#include <cstring>
#include <thread>

// How long SetFunction stays away from its caller in SMP mode after the vector has changed.
const std::chrono::milliseconds SMP_SETFUNCTION_TAIL{2};

// Knows two names and ignores the version argument. The open count rises only when a library is
// found, so a failed open needs no close.
static Library *OpenLibrary(const char *name, ULONG, Library *SysBase)
{
    Platform &platform = EnterLibrary(SysBase);
    SimLibrary *library = nullptr;
    if (std::strcmp(name, "exec.library") == 0)
        library = &platform.Exec();
    else if (std::strcmp(name, "dos.library") == 0 && platform.dos_opens)
        library = &platform.Dos();
    if (!library)
        return nullptr;
    library->Header().open_count++;
    return library->Base();
}

static void CloseLibrary(Library *library, Library *SysBase)
{
    EnterLibrary(SysBase);
    if (library)
        HeaderOf(library).open_count--;
}

// On SMP the other CPUs run on while SetFunction finishes its work after
// the vector has changed.
static APTR SetFunction(Library *library, LONG offset, APTR function, Library *SysBase)
{
    Platform &platform = EnterLibrary(SysBase);
    // The offset is in bytes from the library base and negative for a vector, as the slots lie
    // below the base.
    APTR *slot = reinterpret_cast<APTR *>(reinterpret_cast<char *>(library) + offset);
    APTR previous = ExchangeVector(slot, function);
    // Other tasks can already enter the new function here, while the caller does not yet have the
    // previous one.
    if (platform.Smp())
        std::this_thread::sleep_for(SMP_SETFUNCTION_TAIL);
    return previous;
}

static void Forbid(Library *SysBase)
{
    // Waits in the gate while another task holds Forbid, so this call needs no separate pass.
    PlatformOf(SysBase).Gate().Forbid(CurrentTask());
}

static void Permit(Library *SysBase)
{
    PlatformOf(SysBase).Gate().Permit(CurrentTask());
}

static ULONG Wait(ULONG signals, Library *SysBase)
{
    EnterLibrary(SysBase);
    // Acts on the calling task, whereas Signal acts on the task it is given.
    return CurrentTask()->Wait(signals);
}

static void Signal(SimTask *task, ULONG signals, Library *SysBase)
{
    EnterLibrary(SysBase);
    task->Signal(signals);
}

// The casts drop the signatures, so each function must match what callers of its vector pass, with
// the library base as the last argument.
void InstallExecFunctions(SimLibrary &exec)
{
    exec.SetVector(exec_vector::OpenLibrary, reinterpret_cast<APTR>(&OpenLibrary));
    exec.SetVector(exec_vector::CloseLibrary, reinterpret_cast<APTR>(&CloseLibrary));
    exec.SetVector(exec_vector::SetFunction, reinterpret_cast<APTR>(&SetFunction));
    exec.SetVector(exec_vector::Forbid, reinterpret_cast<APTR>(&Forbid));
    exec.SetVector(exec_vector::Permit, reinterpret_cast<APTR>(&Permit));
    exec.SetVector(exec_vector::Wait, reinterpret_cast<APTR>(&Wait));
    exec.SetVector(exec_vector::Signal, reinterpret_cast<APTR>(&Signal));
}
