/*
 * Runs the command on each test's platform and records what one LoadSeg call did. SetUp waits
 * until the command has changed the vector. Load then makes the call, gathers the loads and the
 * emulator's record into an outcome and unloads the segments, and the two Expect functions judge
 * that outcome. TearDown ends the command before the base class looks for open files and held
 * locks.
 */
#include "routing_fixture.h"

void RoutingFixture::SetUp()
{
    command.emplace(platform);
    ASSERT_TRUE(command->WaitsWithin(5s));
    ASSERT_NE(LoadSegVector(), SystemLoader());
    // The command's own load is on record by now; dropping it leaves the first Load with only what
    // it caused.
    NewSystemLoads();
}

void RoutingFixture::TearDown()
{
    command->Signal(SIGBREAKF_CTRL_C);
    EXPECT_TRUE(command->EndsWithin(5s));
    EXPECT_EQ(command->Result(), 0);
    command.reset();
    PlatformFixture::TearDown();
}

LoadOutcome RoutingFixture::Load(const char *name, const char *current_dir)
{
    BPTR segments;
    if (current_dir) {
        SimTask caller("caller", current_dir);
        caller.Start([&] {
            segments = LoadSeg(DOSBase(), name);
            return 0;
        });
        caller.Result();
    } else {
        segments = LoadSeg(DOSBase(), name);
    }
    LoadOutcome outcome{segments, NewSystemLoads(), false, 0, "", 0, 0};
    // The record lies in the emulator's image, so its values are copied out before the segments
    // are unloaded below.
    VortanRecord *record = EmulatorRecord(segments);
    if (record && record->calls > 0) {
        outcome.routed = true;
        outcome.emulator_calls = record->calls;
        outcome.handed_path = record->path_copy;
        outcome.handed_length = record->length;
        outcome.handed_marker = record->marker;
    }
    if (segments)
        UnLoadSeg(DOSBase(), segments);
    return outcome;
}

void ExpectRouted(const LoadOutcome &outcome, const std::string &full_path)
{
    // A second load would mean that the requested program was loaded as well; with none, element 0
    // could not be read.
    ASSERT_EQ(outcome.system_loads.size(), 1u);
    EXPECT_EQ(outcome.system_loads[0].name, std::optional<std::string>("C:Vortan"));
    EXPECT_EQ(outcome.segments, outcome.system_loads[0].segments) << "the caller gets the emulator";
    ASSERT_TRUE(outcome.routed);
    EXPECT_EQ(outcome.emulator_calls, 1u);
    EXPECT_EQ(outcome.handed_path, full_path);
    EXPECT_EQ(outcome.handed_length, HANDOFF_LENGTH);
    EXPECT_EQ(outcome.handed_marker, HANDOFF_MARKER);
}

void ExpectLoadedNormally(const LoadOutcome &outcome, const char *name, bool loads)
{
    ASSERT_EQ(outcome.system_loads.size(), 1u);
    std::optional<std::string> requested = name ? std::optional<std::string>(name) : std::nullopt;
    EXPECT_EQ(outcome.system_loads[0].name, requested);
    EXPECT_EQ(outcome.segments, outcome.system_loads[0].segments) << "the loader's result comes back";
    EXPECT_EQ(outcome.segments != 0, loads);
    EXPECT_FALSE(outcome.routed);
}
