// The simulated exec.library and dos.library on which the real command and
// the emulator object run: library bases with vector tables, the system
// loader, the volumes and Forbid/Permit between tasks.
#pragma once

#include "elf_loader.h"
#include "forbid_gate.h"
#include "sim_library.h"
#include "sim_task.h"
#include "volumes.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// One call of the system loader.
struct SystemLoad {
    std::optional<std::string> name;  // as requested; empty for a null name
    BPTR segments;
};

// Each block AllocMem hands out lies this far into a mapping of its own:
// 16-aligned, as exec's blocks are on 64-bit x86, and never 32-aligned.
const uintptr_t BLOCK_OFFSET = 16;

// A block AllocMem handed out.
struct Allocation {
    uintptr_t address;
    uintptr_t size;
    ULONG requirements;
    bool freed;
};

// A segment list the system loader produced and nobody has unloaded yet.
struct LoadedProgram {
    std::string full_path;
    LoadedImage image;
};

class Platform {
public:
    Platform();
    ~Platform();

    Library *SysBase() const { return exec_.Base(); }
    Library *DOSBase() const { return dos_.Base(); }
    SimLibrary &Exec() { return exec_; }
    SimLibrary &Dos() { return dos_; }
    Volumes &Files() { return volumes_; }
    ForbidGate &Gate() { return gate_; }

    // The system LoadSeg, the function vector 25 holds at the start.
    static BPTR SystemLoadSeg(const char *name, Library *DOSBase);
    BPTR LoadProgram(const char *name);
    void UnloadProgram(BPTR segments);
    std::vector<SystemLoad> SystemLoads();
    // The program loaded as segments, if it is still loaded.
    std::optional<LoadedProgram> Program(BPTR segments);
    std::string LastLoadError();

    bool ResolveForCurrentTask(const char *name, std::string &full_path) const;

    // AllocMem's blocks, freed ones included, in the order handed out.
    std::vector<Allocation> Allocations();
    void Allocated(const Allocation &allocation);
    // False when no live block of that address and size exists.
    bool Freed(uintptr_t address, uintptr_t size);
    // In a live block or a segment of a program still loaded.
    bool IsLiveMemory(uintptr_t address);

    // Forbid holds only the tasks on the caller's CPU from now on; the other
    // CPUs run on while SetFunction and SumLibrary work.
    void UseSmp() { gate_.UseSmp(); }
    bool Smp() const { return gate_.Smp(); }

    // Test controls.
    bool dos_opens = true;
    Placement placement = Placement::High;  // of the system loader's segments
    std::chrono::milliseconds tick{20};
    // Called when a task has read a function from a vector, before it calls it.
    std::function<void(APTR function)> before_vector_call;
    // Called by SetFunction between its read of the old function and its
    // store of the new one.
    std::function<void()> inside_set_function;
    // Called by FRead before it reads, with the file's full path.
    std::function<void(const std::string &)> before_read;
    // Called when the system loader has loaded a program.
    std::function<void(const std::string &, LoadedImage &)> after_load;

    std::atomic<int> open_files{0};
    std::atomic<int> held_locks{0};
    // SumLibrary found a library changed without being marked so.
    std::atomic<int> checksum_alerts{0};

private:
    SimLibrary exec_;
    SimLibrary dos_;
    Volumes volumes_;
    ForbidGate gate_;
    std::mutex mutex_;
    std::vector<SystemLoad> loads_;
    std::map<BPTR, LoadedProgram> programs_;
    std::vector<Allocation> allocations_;
    std::string last_error_;
};

void InstallExecFunctions(SimLibrary &exec);
void InstallExecMemoryFunctions(SimLibrary &exec);
void InstallDosFileFunctions(SimLibrary &dos);
void InstallDosFunctions(SimLibrary &dos);

// The start of every simulated library function: waits while another task
// holds Forbid, and gives the platform of the base.
Platform &EnterLibrary(Library *base);
