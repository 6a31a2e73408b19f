// The command as a whole: install, wait for Ctrl-C, restore, end.
#include "platform_fixture.h"
#include "seglatch_run.h"

#include <atomic>
#include <future>
#include <memory>

namespace {

using Installer = PlatformFixture;

TEST_F(Installer, CtrlCRestoresTheVectorAndEndsWith0Silently)
{
    // ABI version 11 is a program the running command would route elsewhere, so loading it under
    // its own path at the end shows that routing has stopped.
    WriteFile("Work:MPlan", ProgramFile(ELFOSABI_AROS_VALUE, 11));
    SeglatchRun command(platform);
    ASSERT_TRUE(command.WaitsWithin(5s));
    EXPECT_NE(LoadSegVector(), SystemLoader());
    // The command keeps dos.library open while it waits; the count must be back at 0 once it has
    // ended.
    EXPECT_EQ(platform.Dos().OpenCount(), 1);

    command.Signal(SIGBREAKF_CTRL_C);
    ASSERT_TRUE(command.EndsWithin(5s));
    EXPECT_EQ(command.Result(), 0);
    EXPECT_EQ(command.Output(), "");
    EXPECT_EQ(LoadSegVector(), SystemLoader());
    EXPECT_EQ(platform.Dos().OpenCount(), 0);
    // Unloaded before the next LoadSeg, so that the load has to work without the command's
    // segments.
    command.Unload();
    BPTR segments = LoadSeg(DOSBase(), "Work:MPlan");
    EXPECT_EQ(LoadedPath(segments), "Work:MPlan") << "loads as before";
    UnLoadSeg(DOSBase(), segments);
}

// The parameter is the argument string handed to the command.
class InstallerArguments : public PlatformFixture, public ::testing::WithParamInterface<const char *> {};

TEST_P(InstallerArguments, AreIgnored)
{
    WriteFile("Work:OWBview", ProgramFile(ELFOSABI_AROS_VALUE, 1));
    SeglatchRun command(platform, GetParam());
    ASSERT_TRUE(command.WaitsWithin(5s));
    EXPECT_NE(LoadSegVector(), SystemLoader());
    BPTR segments = LoadSeg(DOSBase(), "Work:OWBview");
    // The load proves that the replacement works with these arguments, not just that the vector
    // changed.
    EXPECT_EQ(LoadedPath(segments), VORTAN_FULL_PATH);
    UnLoadSeg(DOSBase(), segments);

    command.Signal(SIGBREAKF_CTRL_C);
    ASSERT_TRUE(command.EndsWithin(5s));
    EXPECT_EQ(command.Result(), 0);
    EXPECT_EQ(command.Output(), "");
    EXPECT_EQ(LoadSegVector(), SystemLoader());
}

INSTANTIATE_TEST_SUITE_P(Strings, InstallerArguments,
                         ::testing::Values("", "\n", "QUIET\n", "C:Vortan Work:OWBview ?\n",
                                           "\"Could not patch LoadSeg\"\n"),
                         ([](const auto &info) {
                             // Runs parallel to the values above and is picked by index, so a new
                             // value needs a name at the same position.
                             static const char *const names[] = {"Empty", "Newline", "Word", "Words",
                                                                 "TheMessage"};
                             return std::string(names[info.index]);
                         }));

class OtherSignals : public PlatformFixture, public ::testing::WithParamInterface<ULONG> {};

TEST_P(OtherSignals, KeepTheCommandWaiting)
{
    SeglatchRun command(platform);
    ASSERT_TRUE(command.WaitsWithin(5s));
    command.Signal(GetParam());
    // Passes only if the command is still running after the full 150 ms.
    EXPECT_FALSE(command.EndsWithin(150ms));
    // The vector must hold the very function the command installed, so a signal that made it
    // restore the vector and wait on would fail here.
    EXPECT_EQ(LoadSegVector(), command.Replacement());

    command.Signal(SIGBREAKF_CTRL_C);
    ASSERT_TRUE(command.EndsWithin(5s));
    EXPECT_EQ(command.Result(), 0);
}

INSTANTIATE_TEST_SUITE_P(Breaks, OtherSignals,
                         ::testing::Values(SIGBREAKF_CTRL_D, SIGBREAKF_CTRL_E, SIGBREAKF_CTRL_F,
                                           SIGBREAKF_CTRL_D | SIGBREAKF_CTRL_E | SIGBREAKF_CTRL_F, 0x1U),
                         ([](const auto &info) {
                             // Same order as the values; the last one, 0x1, is a signal bit that
                             // is no break signal at all.
                             static const char *const names[] = {"CtrlD", "CtrlE", "CtrlF", "CtrlDEF",
                                                                 "Bit0"};
                             return std::string(names[info.index]);
                         }));

TEST_F(Installer, WithoutDosLibraryEndsWith20AndChangesNothing)
{
    // Makes OpenLibrary return null for dos.library only; exec.library still opens.
    platform.dos_opens = false;
    SeglatchRun command(platform);
    ASSERT_TRUE(command.EndsWithin(5s));
    EXPECT_EQ(command.Result(), 20);
    EXPECT_EQ(command.Output(), "");
    EXPECT_EQ(LoadSegVector(), SystemLoader());
}

// An empty vector would make SetFunction hand back null: the vector stays
// null, so no LoadSeg ever enters the replacement with no loader to call.
TEST_F(Installer, EmptyVectorStaysEmptyAndEndsWith20)
{
    // Must come before the command starts, as the command is to find the vector empty.
    platform.Dos().SetVector(dos_vector::LoadSeg, nullptr);
    SeglatchRun command(platform);
    ASSERT_TRUE(command.EndsWithin(5s));
    EXPECT_EQ(command.Result(), 20);
    EXPECT_EQ(command.Output(), "Could not patch LoadSeg\n");
    EXPECT_EQ(LoadSegVector(), nullptr);
    // The failure path must close the library it had opened.
    EXPECT_EQ(platform.Dos().OpenCount(), 0);
    for (const Allocation &allocation : platform.Allocations())
        EXPECT_TRUE(allocation.freed) << "a block never published is given back";
}

// Each run leaves its entry stub behind, one small block of executable
// memory; a caller that reaches a stub after its command has ended gets the
// system loader's result.
TEST_F(Installer, EachRunLeavesOneSmallBlockThatPassesLateCallsOn)
{
    WriteFile("Work:Apps/Game", ProgramFile(ELFOSABI_AROS_VALUE, 11));
    std::vector<APTR> stubs;
    for (int run = 0; run < 2; run++) {
        SeglatchRun command(platform);
        ASSERT_TRUE(command.WaitsWithin(5s));
        stubs.push_back(command.Replacement());
        command.Signal(SIGBREAKF_CTRL_C);
        ASSERT_TRUE(command.EndsWithin(5s));
        EXPECT_EQ(command.Result(), 0);
    }
    std::vector<Allocation> blocks = platform.Allocations();
    ASSERT_EQ(blocks.size(), 2u);
    for (size_t run = 0; run < blocks.size(); run++) {
        EXPECT_FALSE(blocks[run].freed);
        EXPECT_EQ(blocks[run].requirements, MEMF_PUBLIC | MEMF_EXECUTABLE);
        EXPECT_LE(blocks[run].size, 256u) << "as the readme states";
        uintptr_t stub = reinterpret_cast<uintptr_t>(stubs[run]);
        EXPECT_TRUE(stub >= blocks[run].address && stub < blocks[run].address + blocks[run].size)
            << "the vector held code in the block";
        EXPECT_EQ(stub % CACHE_LINE, 0u) << "the code starts a cache line";
        EXPECT_EQ(reinterpret_cast<uintptr_t>(StubCount(stubs[run])) + CACHE_LINE, stub)
            << "the count has the line before the code to itself";
        BPTR segments = reinterpret_cast<LoadSegFunction>(stubs[run])("Work:Apps/Game", DOSBase());
        EXPECT_EQ(LoadedPath(segments), "Work:Apps/Game") << "not routed once the command has ended";
        UnLoadSeg(DOSBase(), segments);
    }
}

// A program that patched the vector after the command, chaining to it.
LoadSegFunction chained;
std::atomic<int> chained_calls{0};

BPTR ChainingLoadSeg(const char *name, Library *DOSBase)
{
    chained_calls++;
    return chained(name, DOSBase);
}

// Swaps the LoadSeg vector and returns the function it held. Slots are 8 bytes apart below the
// base, so an index of 3 would give offset -24. Forbid around the swap keeps other tasks from
// calling through vectors meanwhile, except in SMP mode.
APTR Patch(Library *SysBase, Library *DOSBase, APTR function)
{
    CallVector<void>(SysBase, exec_vector::Forbid);
    APTR old = CallVector<APTR, Library *, LONG, APTR>(SysBase, exec_vector::SetFunction, DOSBase,
                                                       -8 * dos_vector::LoadSeg, function);
    CallVector<void>(SysBase, exec_vector::Permit);
    return old;
}

// A later patch on top: Ctrl-C ends the command all the same and leaves
// the patch in the vector; through the stub it now reaches the system
// loader, so nothing is routed any more and nothing runs the unloaded code.
TEST_F(Installer, EndsUnderALaterPatchThatGoesOnWorking)
{
    WriteFile("Work:Bingo", ProgramFile(ELFOSABI_AROS_VALUE, 1));
    SeglatchRun command(platform);
    ASSERT_TRUE(command.WaitsWithin(5s));
    chained = reinterpret_cast<LoadSegFunction>(Patch(SysBase(), DOSBase(), reinterpret_cast<APTR>(&ChainingLoadSeg)));
    ASSERT_EQ(reinterpret_cast<APTR>(chained), command.Replacement());
    BPTR routed = LoadSeg(DOSBase(), "Work:Bingo");
    EXPECT_EQ(LoadedPath(routed), VORTAN_FULL_PATH) << "routed through the chain";
    UnLoadSeg(DOSBase(), routed);

    command.Signal(SIGBREAKF_CTRL_C);
    ASSERT_TRUE(command.EndsWithin(5s));
    EXPECT_EQ(command.Result(), 0);
    EXPECT_EQ(command.Output(), "");
    EXPECT_EQ(LoadSegVector(), reinterpret_cast<APTR>(&ChainingLoadSeg)) << "the later patch stays";
    command.Unload();

    chained_calls = 0;
    BPTR segments = LoadSeg(DOSBase(), "Work:Bingo");
    EXPECT_EQ(chained_calls.load(), 1);
    EXPECT_EQ(LoadedPath(segments), "Work:Bingo") << "the system loader's result, through the stub";
    UnLoadSeg(DOSBase(), segments);
}

// An earlier patch P under the command puts the system loader back on its
// own when it ends, without looking: the vector then holds neither the stub
// nor what the command saved, and Ctrl-C still ends the command, leaving
// the vector as P wrote it.
TEST_F(Installer, EndsAfterAnEarlierPatchPutTheSystemLoaderBack)
{
    WriteFile("Work:Bingo", ProgramFile(ELFOSABI_AROS_VALUE, 1));
    WriteFile("Work:Apps/Plain", ProgramFile(ELFOSABI_AROS_VALUE, 1));
    chained = reinterpret_cast<LoadSegFunction>(Patch(SysBase(), DOSBase(), reinterpret_cast<APTR>(&ChainingLoadSeg)));
    SeglatchRun command(platform);
    ASSERT_TRUE(command.WaitsWithin(5s));
    Patch(SysBase(), DOSBase(), reinterpret_cast<APTR>(chained));

    command.Signal(SIGBREAKF_CTRL_C);
    ASSERT_TRUE(command.EndsWithin(5s)) << "Ctrl-C ignored";
    EXPECT_EQ(command.Result(), 0);
    EXPECT_EQ(LoadSegVector(), SystemLoader());
    command.Unload();
    for (const char *name : {"Work:Bingo", "Work:Apps/Plain"}) {
        BPTR segments = LoadSeg(DOSBase(), name);
        EXPECT_EQ(LoadedPath(segments), name);
        UnLoadSeg(DOSBase(), segments);
    }
}

// Another program put the system loader back on its own, as a patch does
// that restores what it saw on ending: Ctrl-C then ends the command, and
// the vector stays as it is.
TEST_F(Installer, EndsOnCtrlCWhenTheSystemLoaderIsBackAlready)
{
    SeglatchRun command(platform);
    ASSERT_TRUE(command.WaitsWithin(5s));
    // The old function is dropped on purpose: nothing chains to the command from here on.
    Patch(SysBase(), DOSBase(), SystemLoader());

    command.Signal(SIGBREAKF_CTRL_C);
    ASSERT_TRUE(command.EndsWithin(5s));
    EXPECT_EQ(command.Result(), 0);
    EXPECT_EQ(command.Output(), "");
    EXPECT_EQ(LoadSegVector(), SystemLoader());
}

// Callers held inside the replacement (in its header read) when Ctrl-C
// comes: the vector is restored at once, but the command ends only after
// the callers have left its code. Held for more than 150 ticks, it says so
// once, and ends as soon as they leave.
TEST_F(Installer, EndsOnlyAfterTheLastCallerHasLeftAndSaysWhyItWaits)
{
    platform.tick = 1ms;
    WriteFile("Work:Apps/Game", ProgramFile(ELFOSABI_AROS_VALUE, 11));
    const std::pair<int, const char *> cases[] = {
        {1, "Seglatch: waiting for 1 program still being loaded\n"},
        {2, "Seglatch: waiting for 2 programs still being loaded\n"},
    };
    for (const auto &[held, line] : cases) {
        std::atomic<int> inside{0};
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        platform.before_read = [&](const std::string &full_path) {
            if (full_path == "Work:Apps/Game") {
                inside++;
                released.wait();
            }
        };
        SeglatchRun command(platform);
        ASSERT_TRUE(command.WaitsWithin(5s));
        std::vector<std::unique_ptr<SimTask>> callers;
        std::vector<BPTR> segments(size_t(held), 0);
        for (int i = 0; i < held; i++) {
            callers.push_back(std::make_unique<SimTask>("caller", "Work:"));
            callers.back()->Start([&, i] {
                segments[size_t(i)] = LoadSeg(DOSBase(), "Work:Apps/Game");
                return 0;
            });
        }
        for (int i = 0; i < 5000 && inside < held; i++)
            std::this_thread::sleep_for(1ms);

        command.Signal(SIGBREAKF_CTRL_C);
        for (int i = 0; i < 500 && LoadSegVector() != SystemLoader(); i++)
            std::this_thread::sleep_for(1ms);
        EXPECT_EQ(LoadSegVector(), SystemLoader());
        EXPECT_FALSE(command.EndsWithin(600ms)) << "ended with a caller inside";
        EXPECT_EQ(platform.Dos().OpenCount(), 1);
        EXPECT_EQ(command.Output(), line) << "after 600 ticks, once";

        release.set_value();
        ASSERT_TRUE(command.EndsWithin(5s));
        EXPECT_EQ(command.Result(), 0);
        EXPECT_EQ(command.Output(), line);
        command.Unload();
        for (int i = 0; i < held; i++) {
            callers[size_t(i)]->Result();
            EXPECT_EQ(LoadedPath(segments[size_t(i)]), VORTAN_FULL_PATH);
            UnLoadSeg(DOSBase(), segments[size_t(i)]);
        }
        platform.before_read = nullptr;
    }
}

}  // namespace

namespace {

// A caller that enters the stub once the command has cleared it goes on to
// the system loader without holding the count: the command, draining for a
// caller still in its own code, need not wait for that system load too.
TEST_F(Installer, DrainWaitsOnlyForCallersInTheCommandsCode)
{
    WriteFile("Work:Apps/Game", ProgramFile(ELFOSABI_AROS_VALUE, 11));
    WriteFile("Work:Apps/Plain", ProgramFile(ELFOSABI_AROS_VALUE, 1));
    std::promise<void> first_inside, late_inside, release_first, release_late;
    std::shared_future<void> first_released = release_first.get_future().share();
    std::shared_future<void> late_released = release_late.get_future().share();
    platform.before_read = [&](const std::string &full_path) {
        if (full_path == "Work:Apps/Game") {
            first_inside.set_value();
            first_released.wait();
        }
    };
    platform.after_load = [&](const std::string &full_path, LoadedImage &) {
        if (full_path == "Work:Apps/Plain") {
            late_inside.set_value();
            late_released.wait();
        }
    };
    SeglatchRun command(platform);
    ASSERT_TRUE(command.WaitsWithin(5s));
    auto stub = reinterpret_cast<LoadSegFunction>(command.Replacement());
    SimTask first("first", "Work:"), late("late", "Work:");
    BPTR first_segments = 0, late_segments = 0;
    first.Start([&] {
        first_segments = LoadSeg(DOSBase(), "Work:Apps/Game");
        return 0;
    });
    first_inside.get_future().wait();

    command.Signal(SIGBREAKF_CTRL_C);
    APTR *routing = StubRouting(command.Replacement());
    for (int i = 0; i < 5000 && __atomic_load_n(routing, __ATOMIC_SEQ_CST) != nullptr; i++)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(__atomic_load_n(routing, __ATOMIC_SEQ_CST), nullptr) << "the command did not clear its stub";
    late.Start([&] {
        late_segments = stub("Work:Apps/Plain", DOSBase());  // read the vector before the restore
        return 0;
    });
    late_inside.get_future().wait();

    release_first.set_value();
    EXPECT_TRUE(command.EndsWithin(5s)) << "the drain waited for a system load";
    release_late.set_value();
    ASSERT_TRUE(command.EndsWithin(5s));
    EXPECT_EQ(command.Result(), 0);
    command.Unload();
    first.Result();
    late.Result();
    EXPECT_EQ(LoadedPath(first_segments), VORTAN_FULL_PATH);
    EXPECT_EQ(LoadedPath(late_segments), "Work:Apps/Plain");
    UnLoadSeg(DOSBase(), first_segments);
    UnLoadSeg(DOSBase(), late_segments);
}

}  // namespace
