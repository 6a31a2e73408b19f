// The platform's own types as the simulated libraries see them.
#pragma once

#include <cstdint>

typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uintptr_t BPTR;
typedef void *APTR;

struct Library;  // a base; its vectors lie below it
struct SimTask;
class Platform;

const LONG DOSTRUE = -1;
const LONG DOSFALSE = 0;
const LONG MODE_OLDFILE = 1005;
const LONG ACCESS_READ = -2;

const ULONG MEMF_PUBLIC = 1U << 0;
const ULONG MEMF_EXECUTABLE = 1U << 4;

const ULONG SIGBREAKF_CTRL_C = 0x1000;
const ULONG SIGBREAKF_CTRL_D = 0x2000;
const ULONG SIGBREAKF_CTRL_E = 0x4000;
const ULONG SIGBREAKF_CTRL_F = 0x8000;

namespace exec_vector {
enum : int {
    Forbid = 22,
    Permit = 23,
    AllocMem = 33,
    FreeMem = 35,
    Wait = 53,
    Signal = 54,
    CloseLibrary = 69,
    SetFunction = 70,
    SumLibrary = 71,
    OpenLibrary = 92,
    CacheClearU = 106,
};
}

namespace dos_vector {
enum : int {
    Open = 5,
    Close = 6,
    Lock = 14,
    UnLock = 15,
    LoadSeg = 25,
    UnLoadSeg = 26,
    Delay = 33,
    FRead = 54,
    NameFromLock = 67,
    FilePart = 145,
    PutStr = 158,
};
}

// A program start: argument string, its 32-bit length, the exec.library base.
typedef LONG (*ProgramStart)(const char *args, ULONG length, Library *SysBase);
typedef BPTR (*LoadSegFunction)(const char *name, Library *DOSBase);
