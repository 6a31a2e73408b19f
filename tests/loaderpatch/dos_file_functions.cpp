// dos.library files and locks on the simulated volumes, resolved in the
// calling task.
#include "sim_platform.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The BPTR given to callers is this object's address; Open allocates it and Close frees it along
// with the descriptor.
struct SimFile {
    int descriptor;
    std::string full_path;
};

// Holds just the resolved path, with no descriptor and no lock on the host file.
struct SimLock {
    std::string full_path;
};

// Opens existing files for reading; another mode, an unresolved name or a directory gives 0 and
// leaves open_files unchanged.
BPTR Open(const char *name, LONG mode, Library *DOSBase)
{
    Platform &platform = EnterLibrary(DOSBase);
    std::string full_path;
    if (mode != MODE_OLDFILE || !platform.ResolveForCurrentTask(name, full_path))
        return 0;
    int descriptor = open(platform.Files().HostPath(full_path).c_str(), O_RDONLY);
    if (descriptor < 0)
        return 0;
    struct stat status;
    // The host's open accepts a directory with O_RDONLY, so the type is checked afterwards and the
    // descriptor given back.
    if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        close(descriptor);
        return 0;
    }
    platform.open_files++;
    return reinterpret_cast<BPTR>(new SimFile{descriptor, full_path});
}

// Null returns DOSFALSE before the count is touched, so open_files stays equal to the handles
// still open.
LONG Close(BPTR file, Library *DOSBase)
{
    Platform &platform = EnterLibrary(DOSBase);
    SimFile *handle = reinterpret_cast<SimFile *>(file);
    if (!handle)
        return DOSFALSE;
    close(handle->descriptor);
    delete handle;
    platform.open_files--;
    return DOSTRUE;
}

// Returns the number of whole blocks read, or -1 on a read error. With 8-byte blocks and 20 bytes
// left it returns 2, though the last 4 bytes are also copied and consumed.
LONG FRead(BPTR file, APTR buffer, ULONG block_length, ULONG blocks, Library *DOSBase)
{
    Platform &platform = EnterLibrary(DOSBase);
    SimFile *handle = reinterpret_cast<SimFile *>(file);
    if (platform.before_read)
        platform.before_read(handle->full_path);
    size_t wanted = size_t(block_length) * blocks, done = 0;
    // The host's read may deliver less than asked, so it is repeated until the request is met or
    // the file ends.
    while (done < wanted) {
        ssize_t got = read(handle->descriptor, static_cast<char *>(buffer) + done, wanted - done);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += size_t(got);
    }
    // A block length of 0 reads nothing, and the test keeps it out of the division.
    return block_length ? LONG(done / block_length) : 0;
}

// The mode is ignored, and directories can be locked as well as files.
BPTR Lock(const char *name, LONG, Library *DOSBase)
{
    Platform &platform = EnterLibrary(DOSBase);
    std::string full_path;
    struct stat status;
    if (!platform.ResolveForCurrentTask(name, full_path) ||
        stat(platform.Files().HostPath(full_path).c_str(), &status) != 0)
        return 0;
    platform.held_locks++;
    return reinterpret_cast<BPTR>(new SimLock{full_path});
}

void UnLock(BPTR lock, Library *DOSBase)
{
    Platform &platform = EnterLibrary(DOSBase);
    if (!lock)
        return;
    delete reinterpret_cast<SimLock *>(lock);
    platform.held_locks--;
}

// Fails, writing nothing, when the path and its terminator do not fit.
LONG NameFromLock(BPTR lock, char *buffer, LONG length, Library *DOSBase)
{
    EnterLibrary(DOSBase);
    const std::string &path = reinterpret_cast<SimLock *>(lock)->full_path;
    // A path of 255 characters fits a buffer of 256, since its terminator takes the last byte; one
    // of 256 does not.
    if (LONG(path.size()) >= length)
        return DOSFALSE;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return DOSTRUE;
}

}  // namespace

// The casts drop the function types, so the compiler cannot check them: parameters must match what
// callers pass, with the library base last.
void InstallDosFileFunctions(SimLibrary &dos)
{
    dos.SetVector(dos_vector::Open, reinterpret_cast<APTR>(&Open));
    dos.SetVector(dos_vector::Close, reinterpret_cast<APTR>(&Close));
    dos.SetVector(dos_vector::FRead, reinterpret_cast<APTR>(&FRead));
    dos.SetVector(dos_vector::Lock, reinterpret_cast<APTR>(&Lock));
    dos.SetVector(dos_vector::UnLock, reinterpret_cast<APTR>(&UnLock));
    dos.SetVector(dos_vector::NameFromLock, reinterpret_cast<APTR>(&NameFromLock));
}
