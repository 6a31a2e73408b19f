#include "platform_fixture.h"

PlatformFixture::PlatformFixture()
{
    WriteFile("C:Vortan", VortanObject());
}

// A program that sums a library, as AddLibrary or SetFunction do, must
// find it consistent whatever changed its vectors.
void PlatformFixture::TearDown()
{
    EXPECT_EQ(platform.open_files.load(), 0) << "files left open";
    EXPECT_EQ(platform.held_locks.load(), 0) << "locks left held";
    CallVector<void, Library *>(SysBase(), exec_vector::SumLibrary, DOSBase());
    EXPECT_EQ(platform.checksum_alerts.load(), 0) << "dos.library changed without being marked so";
}

void PlatformFixture::WriteFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    platform.Files().WriteFile(path, bytes);
}

std::vector<SystemLoad> PlatformFixture::NewSystemLoads()
{
    std::vector<SystemLoad> loads = platform.SystemLoads();
    // seen_loads_ counts the loads already handed out: with 3 seen and 5 on record, the last 2 are
    // returned.
    std::vector<SystemLoad> fresh(loads.begin() + long(seen_loads_), loads.end());
    seen_loads_ = loads.size();
    return fresh;
}

std::string PlatformFixture::LoadedPath(BPTR segments)
{
    std::optional<LoadedProgram> program = platform.Program(segments);
    return program ? program->full_path : "";
}

VortanRecord *PlatformFixture::EmulatorRecord(BPTR segments)
{
    std::optional<LoadedProgram> program = platform.Program(segments);
    if (!program || program->full_path != VORTAN_FULL_PATH)
        return nullptr;
    return reinterpret_cast<VortanRecord *>(program->image.symbols.at("vortan_record"));
}

std::string PlatformFixture::WrongResult(const Request &request, BPTR segments, bool &routed)
{
    routed = false;
    std::optional<LoadedProgram> program = platform.Program(segments);
    if (!program)
        return "no segments";
    VortanRecord *record = EmulatorRecord(segments);
    // Zero calls means the emulator was loaded as a plain program, so its own path is compared
    // below.
    if (record && record->calls > 0) {
        routed = true;
        if (!request.routable || record->calls != 1 || std::string(record->path_copy) != request.full_path ||
            record->marker != HANDOFF_MARKER || record->length != HANDOFF_LENGTH)
            return "wrong hand-off";
        return "";
    }
    if (program->full_path != request.full_path)
        return "loaded " + program->full_path;
    return "";
}
