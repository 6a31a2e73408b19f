// The real command installed on a fresh platform, and the outcome of one
// LoadSeg call through the patched vector.
#pragma once

#include "platform_fixture.h"
#include "seglatch_run.h"

#include <optional>

struct LoadOutcome {
    BPTR segments;
    std::vector<SystemLoad> system_loads;  // made during the call
    bool routed;                           // the caller got a loaded emulator
    unsigned long emulator_calls;
    std::string handed_path;
    unsigned int handed_length;
    unsigned long handed_marker;
};

class RoutingFixture : public PlatformFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // LoadSeg through the vector in the given task's directory, or the
    // test thread's ("Work:").
    LoadOutcome Load(const char *name, const char *current_dir = nullptr);

    std::optional<SeglatchRun> command;
};

// Checks an outcome against the system loader's and the emulator's calls.
void ExpectRouted(const LoadOutcome &outcome, const std::string &full_path);
void ExpectLoadedNormally(const LoadOutcome &outcome, const char *name, bool loads);
