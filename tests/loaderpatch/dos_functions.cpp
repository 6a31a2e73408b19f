// dos.library's loader, name and output functions.
#include "sim_platform.h"

#include <thread>

namespace {

// Null is ignored, so the result of a failed load can be passed on without a test.
void UnLoadSeg(BPTR segments, Library *DOSBase)
{
    Platform &platform = EnterLibrary(DOSBase);
    if (segments)
        platform.UnloadProgram(segments);
}

// The last component: after the last '/' or ':'.
char *FilePart(const char *path, Library *DOSBase)
{
    EnterLibrary(DOSBase);
    if (!path)
        return nullptr;
    const char *part = path;
    // Each separator moves the result on: "Work:Apps/Game" gives "Apps/Game", then "Game". A path
    // that ends in a separator gives the empty string at its terminator.
    for (const char *at = path; *at; at++) {
        if (*at == '/' || *at == ':')
            part = at + 1;
    }
    return const_cast<char *>(part);
}

// The text goes to the calling task's own output, which keeps tasks apart.
LONG PutStr(const char *text, Library *DOSBase)
{
    EnterLibrary(DOSBase);
    CurrentTask()->AppendOutput(text);
    return 0;
}

void Delay(ULONG ticks, Library *DOSBase)
{
    Platform &platform = EnterLibrary(DOSBase);
    std::this_thread::sleep_for(platform.tick * ticks);
}

}  // namespace

// LoadSeg comes from Platform, the others from here; this is the loader found in the vector until
// something replaces it.
void InstallDosFunctions(SimLibrary &dos)
{
    dos.SetVector(dos_vector::LoadSeg, reinterpret_cast<APTR>(&Platform::SystemLoadSeg));
    dos.SetVector(dos_vector::UnLoadSeg, reinterpret_cast<APTR>(&UnLoadSeg));
    dos.SetVector(dos_vector::FilePart, reinterpret_cast<APTR>(&FilePart));
    dos.SetVector(dos_vector::PutStr, reinterpret_cast<APTR>(&PutStr));
    dos.SetVector(dos_vector::Delay, reinterpret_cast<APTR>(&Delay));
}
