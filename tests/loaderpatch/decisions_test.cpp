// A routed program that cannot be started: no path or no emulator.
#include "routing_fixture.h"

namespace {

// A name whose full path ("Work:", directories, name part) has the given
// length; directory names stay well below the file system's limit.
std::string PathOfLength(size_t length, const std::string &name_part)
{
    std::string path = "Work:";
    // The subtraction is unsigned, so length must be no less than "Work:" plus the name. For
    // length 255 and "MPlanA" it gives 255 - 5 - 6 = 244.
    size_t directories = length - path.size() - name_part.size();
    while (directories > 0) {
        // Takes 40 instead of 41 when 41 would leave a single character, which could only be a
        // slash with no name before it: 42 splits into 40 and 2, not 41 and 1.
        size_t take = directories <= 41 ? directories : directories - 41 >= 2 ? 41 : 40;
        path += std::string(take - 1, 'd') + "/";
        directories -= take;
    }
    return path + name_part;
}

using Unstartable = RoutingFixture;

void ExpectNotStarted(const LoadOutcome &outcome)
{
    EXPECT_EQ(outcome.segments, 0u);
    EXPECT_FALSE(outcome.routed);
}

TEST_F(Unstartable, NoLockMeansNoEmulatorLoadAndNull)
{
    // The file is never written, so no lock can be had and no path found for the emulator.
    LoadOutcome outcome = Load("Work:Apps/OWBmissing");
    ExpectNotStarted(outcome);
    EXPECT_TRUE(outcome.system_loads.empty());
}

TEST_F(Unstartable, PathTooLongForTheBufferMeansNull)
{
    // With its terminator the first path takes 256 bytes and the second 257, so the pair brackets
    // the limit.
    std::string fits = PathOfLength(255, "MPlanA"), too_long = PathOfLength(256, "MPlanB");
    ASSERT_EQ(fits.size(), 255u);
    ASSERT_EQ(too_long.size(), 256u);
    WriteFile(fits, TextFile("x"));
    WriteFile(too_long, TextFile("x"));

    ExpectRouted(Load(fits.c_str()), fits);
    LoadOutcome outcome = Load(too_long.c_str());
    ExpectNotStarted(outcome);
    EXPECT_TRUE(outcome.system_loads.empty());
}

TEST_F(Unstartable, MissingEmulatorMeansNullWhileOthersStillLoad)
{
    platform.Files().Remove("C:Vortan");
    WriteFile("Work:Apps/OWBview", ProgramFile(ELFOSABI_AROS_VALUE, 1));
    WriteFile("Work:Apps/Game", ProgramFile(ELFOSABI_AROS_VALUE, 1));

    LoadOutcome outcome = Load("Work:Apps/OWBview");
    ExpectNotStarted(outcome);
    // The one system load is the failed attempt at the emulator; the program itself is not loaded
    // in its place.
    ASSERT_EQ(outcome.system_loads.size(), 1u);
    EXPECT_EQ(outcome.system_loads[0].name, std::optional<std::string>("C:Vortan"));
    ExpectLoadedNormally(Load("Work:Apps/Game"), "Work:Apps/Game", true);
}

}  // namespace
