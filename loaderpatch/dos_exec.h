// Types, constants and vector numbers of exec.library and dos.library that
// the command uses, as they are on 64-bit x86 AROS.
#pragma once

typedef int LONG;
typedef unsigned int ULONG;
typedef unsigned long IPTR;
typedef short WORD;
typedef WORD BOOL16;  // the platform's 16-bit truth value
typedef char *STRPTR;
typedef const char *CONST_STRPTR;
typedef void *APTR;
typedef IPTR BPTR;  // a plain address on this platform

// Library bases are opaque: only their vectors, below the base, are used.
struct Library;

// A program start: argument string, its 32-bit length, the exec.library base.
typedef int (*ProgramEntry)(STRPTR argstr, unsigned int arglen, IPTR sysbase);

// dos.library LoadSeg, the form of vector 25 and of the saved loader.
typedef BPTR (*LoadSegFunction)(CONST_STRPTR name, Library *DOSBase);

namespace exec_vector {
enum : int {
    Forbid = 22,
    Permit = 23,
    AllocMem = 33,
    FreeMem = 35,
    Wait = 53,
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
    Delay = 33,
    FRead = 54,
    NameFromLock = 67,
    FilePart = 145,
    PutStr = 158,
};
}

const LONG MODE_OLDFILE = 1005;
const LONG ACCESS_READ = -2;
const ULONG SIGBREAKF_CTRL_C = 0x1000;
const ULONG MEMF_PUBLIC = 1U << 0;
const ULONG MEMF_EXECUTABLE = 1U << 4;  // may hold code
const int RETURN_OK = 0;
const int RETURN_FAIL = 20;

