/*
 * Decides for each LoadSeg call whether the file goes to the saved loader or to the emulator. A
 * routed file is never loaded here: its full path is handed to the emulator, which runs before the
 * call returns. The installer must have set oldLoadSeg first.
 */
#include "dos_calls.h"
#include "replacement_loader.h"

LoadSegFunction oldLoadSeg;

static const char EMULATOR_NAME[] = "C:Vortan";
const LONG PATH_BUFFER_SIZE = 256;

static bool IsRouted(CONST_STRPTR name, Library *DOSBase)
{
    // The name is tested only if the ABI version does not already match.
    return GetElfAbiVersion(name, DOSBase) == ROUTED_ABI_VERSION || IsEmulatedName(name, DOSBase);
}

static bool GetFullPath(CONST_STRPTR name, STRPTR path, Library *DOSBase)
{
    BPTR lock = Lock(name, ACCESS_READ, DOSBase);
    if (!lock)
        return false;
    LONG found = NameFromLock(lock, path, PATH_BUFFER_SIZE, DOSBase);
    UnLock(lock, DOSBase);
    return found != 0;
}

// Without a path or an emulator the program cannot be started: null.
static BPTR StartThroughEmulator(CONST_STRPTR name, Library *DOSBase)
{
    char path[PATH_BUFFER_SIZE];
    if (!GetFullPath(name, path, DOSBase))
        return 0;
    // Uses the saved loader directly, so loading the emulator cannot be routed again.
    BPTR emulator = oldLoadSeg(EMULATOR_NAME, DOSBase);
    if (!emulator)
        return 0;
    // The first 8 bytes of a segment hold the link to the next one; code starts after it. path is
    // on this stack, which is enough because the call is synchronous.
    CallEmulatorEntry(reinterpret_cast<APTR>(emulator + 8), path, HANDOFF_LENGTH, HANDOFF_MARKER);
    return emulator;
}

extern "C" BPTR Dos_25_MyLoadSeg(CONST_STRPTR name, Library *DOSBase)
{
    // A null name skips both probes and goes to the saved loader unchanged.
    if (name && IsRouted(name, DOSBase))
        return StartThroughEmulator(name, DOSBase);
    return oldLoadSeg(name, DOSBase);
}
