// exec.library as the command uses it.
#include "sim_platform.h"

#include <chrono>
#include <cstring>
#include <thread>

// On SMP the other CPUs run on while SetFunction works: between its read of
// the old function and its store of the new one, this long.
const std::chrono::milliseconds SMP_SETFUNCTION_GAP{1};
// exec sums a library's whole vector table, permitting meanwhile; on SMP
// the other CPUs run on for that long.
const std::chrono::milliseconds SMP_SUMLIBRARY_TIME{2};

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

static void Forbid(Library *SysBase)
{
    // Waits in the gate while another task holds Forbid, so this call needs no separate pass.
    PlatformOf(SysBase).Gate().Forbid(CurrentTask());
}

static void Permit(Library *SysBase)
{
    PlatformOf(SysBase).Gate().Permit(CurrentTask());
}

// exec's checksum, summed again as long as the library was marked changed
// while it was being summed: a library not marked changed must still add up
// to the sum recorded last time; one that does not is an alert.
static void SumLibrary(Library *library, Library *SysBase)
{
    Platform &platform = EnterLibrary(SysBase);
    LibraryHeader &header = HeaderOf(library);
    if (!(__atomic_load_n(&header.flags, __ATOMIC_SEQ_CST) & LIBF_SUMUSED))
        return;
    uint8_t flags;
    uint32_t sum;
    do {
        flags = __atomic_fetch_and(&header.flags, uint8_t(~LIBF_CHANGED), __ATOMIC_SEQ_CST);
        if (platform.Smp())
            std::this_thread::sleep_for(SMP_SUMLIBRARY_TIME);
        sum = VectorSum(library);
    } while (__atomic_load_n(&header.flags, __ATOMIC_SEQ_CST) & LIBF_CHANGED);
    if (!(flags & LIBF_CHANGED) && sum != header.sum)
        platform.checksum_alerts++;
    header.sum = sum;
}

// As exec does it: within its own Forbid, marks the library changed, reads
// the old function and stores the new one, then sums the library after
// Permit. Forbid keeps out only the tasks on the caller's CPU: on SMP a
// task on another CPU can change the vector between the read and the store,
// and its change is lost.
static APTR SetFunction(Library *library, LONG offset, APTR function, Library *SysBase)
{
    Platform &platform = EnterLibrary(SysBase);
    APTR *slot = reinterpret_cast<APTR *>(reinterpret_cast<char *>(library) + offset);
    Forbid(SysBase);
    __atomic_fetch_or(&HeaderOf(library).flags, LIBF_CHANGED, __ATOMIC_SEQ_CST);
    APTR previous = LoadVector(slot);
    if (platform.inside_set_function)
        platform.inside_set_function();
    if (platform.Smp())
        std::this_thread::sleep_for(SMP_SETFUNCTION_GAP);
    StoreVector(slot, function);
    Permit(SysBase);
    SumLibrary(library, SysBase);
    return previous;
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

void InstallExecFunctions(SimLibrary &exec)
{
    exec.SetVector(exec_vector::OpenLibrary, reinterpret_cast<APTR>(&OpenLibrary));
    exec.SetVector(exec_vector::CloseLibrary, reinterpret_cast<APTR>(&CloseLibrary));
    exec.SetVector(exec_vector::SetFunction, reinterpret_cast<APTR>(&SetFunction));
    exec.SetVector(exec_vector::SumLibrary, reinterpret_cast<APTR>(&SumLibrary));
    exec.SetVector(exec_vector::Forbid, reinterpret_cast<APTR>(&Forbid));
    exec.SetVector(exec_vector::Permit, reinterpret_cast<APTR>(&Permit));
    exec.SetVector(exec_vector::Wait, reinterpret_cast<APTR>(&Wait));
    exec.SetVector(exec_vector::Signal, reinterpret_cast<APTR>(&Signal));
}
