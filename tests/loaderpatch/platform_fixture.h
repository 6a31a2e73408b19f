// A fresh simulated platform per test, with "C:Vortan" in place.
#pragma once

#include "call_vector.h"
#include "sim_platform.h"
#include "test_objects.h"
#include "vortan_record.h"

#include <gtest/gtest.h>

const char *const VORTAN_FULL_PATH = "System:C/Vortan";
const unsigned long HANDOFF_MARKER = 0xFE00FE00FE00FE01UL;
const unsigned int HANDOFF_LENGTH = 0xFFFFFFFFU;

// A LoadSeg request and what it must give: the program at full_path, or,
// when routable, possibly the emulator handed full_path.
struct Request {
    const char *name;
    const char *full_path;
    bool routable;
};

class PlatformFixture : public ::testing::Test {
protected:
    PlatformFixture();
    void TearDown() override;

    Library *DOSBase() const { return platform.DOSBase(); }
    Library *SysBase() const { return platform.SysBase(); }
    APTR LoadSegVector() { return platform.Dos().Vector(dos_vector::LoadSeg); }
    static APTR SystemLoader() { return reinterpret_cast<APTR>(&Platform::SystemLoadSeg); }

    void WriteFile(const std::string &path, const std::vector<uint8_t> &bytes);
    // The system loader's calls since the last call of this function.
    std::vector<SystemLoad> NewSystemLoads();

    // Full path of the program loaded as segments, "" when none is.
    std::string LoadedPath(BPTR segments);

    // The emulator's record in a loaded emulator, null for other programs.
    VortanRecord *EmulatorRecord(BPTR segments);

    // What is wrong with segments as the result of request, "" when nothing
    // is; routed tells whether they came through the emulator.
    std::string WrongResult(const Request &request, BPTR segments, bool &routed);

    Platform platform;

private:
    size_t seen_loads_ = 0;
};
