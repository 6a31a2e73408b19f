#include "sim_platform.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/mman.h>

const int EXEC_HIGHEST_VECTOR = exec_vector::CacheClearU;
const int DOS_HIGHEST_VECTOR = dos_vector::PutStr;

Platform::Platform()
    : exec_(this, "exec.library", EXEC_HIGHEST_VECTOR), dos_(this, "dos.library", DOS_HIGHEST_VECTOR)
{
    InstallExecFunctions(exec_);
    InstallExecMemoryFunctions(exec_);
    InstallDosFileFunctions(dos_);
    InstallDosFunctions(dos_);
}

Platform::~Platform()
{
    for (auto &program : programs_)
        UnloadSegments(program.first);
    for (const Allocation &allocation : allocations_) {
        if (!allocation.freed)
            munmap(reinterpret_cast<void *>(allocation.address - BLOCK_OFFSET), allocation.size + BLOCK_OFFSET);
    }
}

// The platform is found through the header at the base, so a library function needs no more than
// the base it was called with.
Platform &EnterLibrary(Library *base)
{
    Platform &platform = PlatformOf(base);
    platform.Gate().Pass(CurrentTask());
    return platform;
}

bool Platform::ResolveForCurrentTask(const char *name, std::string &full_path) const
{
    // A null name is refused before Resolve sees it.
    return name && volumes_.Resolve(name, CurrentTask()->current_dir, full_path);
}

static bool ReadWholeFile(const std::string &host_path, std::vector<uint8_t> &bytes)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(host_path, error))
        return false;
    std::ifstream in(host_path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

BPTR Platform::SystemLoadSeg(const char *name, Library *DOSBase)
{
    return EnterLibrary(DOSBase).LoadProgram(name);
}

BPTR Platform::LoadProgram(const char *name)
{
    // This error text stands when the name does not resolve or the file cannot be read, as the ELF
    // loader is then not reached.
    std::string full_path, error = "no such file";
    std::vector<uint8_t> bytes;
    LoadedImage image;
    BPTR segments = 0;
    if (ResolveForCurrentTask(name, full_path) && ReadWholeFile(volumes_.HostPath(full_path), bytes))
        segments = LoadElfObject(bytes, image, error, placement);
    // The hook runs without the lock, so it may query the platform, but Program does not find the
    // new segments yet.
    if (segments && after_load)
        after_load(full_path, image);

    std::lock_guard<std::mutex> lock(mutex_);
    // Failed requests are recorded too, with 0 segments, and a null name is kept apart from an
    // empty one.
    loads_.push_back({name ? std::optional<std::string>(name) : std::nullopt, segments});
    if (segments)
        programs_[segments] = {full_path, image};
    else
        last_error_ = error;
    return segments;
}

void Platform::UnloadProgram(BPTR segments)
{
    {
        // The entry goes before the memory does: IsLiveMemory walks the segment lists of recorded
        // programs and must not meet one already unloaded.
        std::lock_guard<std::mutex> lock(mutex_);
        programs_.erase(segments);
    }
    UnloadSegments(segments);
}

std::vector<SystemLoad> Platform::SystemLoads()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return loads_;
}

std::optional<LoadedProgram> Platform::Program(BPTR segments)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = programs_.find(segments);
    if (found == programs_.end())
        return std::nullopt;
    return found->second;
}

std::string Platform::LastLoadError()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return last_error_;
}

std::vector<Allocation> Platform::Allocations()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return allocations_;
}

void Platform::Allocated(const Allocation &allocation)
{
    std::lock_guard<std::mutex> lock(mutex_);
    allocations_.push_back(allocation);
}

bool Platform::Freed(uintptr_t address, uintptr_t size)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (Allocation &allocation : allocations_) {
        // Address and size must both match a block still in use, so a second free or a wrong size
        // gives false. The entry stays, marked freed, and a later block at the same address gets
        // an entry of its own.
        if (!allocation.freed && allocation.address == address && allocation.size == size) {
            allocation.freed = true;
            return true;
        }
    }
    return false;
}

static bool InSegments(SegList segments, uintptr_t address)
{
    for (; segments; segments = NextSegment(segments)) {
        uintptr_t start = SegmentStart(segments);
        // Comparing the distance avoids an overflow in start + size. The end is exclusive: for
        // start 0x1000 and size 0x10, 0x100F is inside and 0x1010 is not.
        if (address >= start && address - start < SegmentSize(segments))
            return true;
    }
    return false;
}

bool Platform::IsLiveMemory(uintptr_t address)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Allocation &allocation : allocations_) {
        if (!allocation.freed && address >= allocation.address && address - allocation.address < allocation.size)
            return true;
    }
    for (const auto &program : programs_) {
        if (InSegments(program.first, address))
            return true;
    }
    return false;
}
