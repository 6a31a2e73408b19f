// Several tasks load programs through the vector in a loop while the command
// installs its patch and, on Ctrl-C, removes it and is unloaded.
#include "platform_fixture.h"
#include "seglatch_run.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {

const Request REQUESTS[] = {
    {"Work:Apps/MPlan", "Work:Apps/MPlan", true},
    {"Game", "Work:Apps/Game", true},  // ABI version 11, relative
    {"Work:Apps/Plain", "Work:Apps/Plain", false},
    {"C:Vortan", VORTAN_FULL_PATH, false},
};

// Uniprocessor: Forbid keeps the callers out while the vector changes. SMP:
// it does not, and the callers run on throughout install and removal.
class Concurrency : public PlatformFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The mode of the parameter and the programs the callers load.
    void SetUp() override
    {
        if (GetParam())
            platform.UseSmp();
        WriteFile("Work:Apps/MPlan", ProgramFile(ELFOSABI_AROS_VALUE, 1));
        WriteFile("Work:Apps/Game", ProgramFile(ELFOSABI_AROS_VALUE, 11));
        WriteFile("Work:Apps/Plain", ProgramFile(ELFOSABI_AROS_VALUE, 1));
    }

    // Checks one result; returns whether it came through the emulator.
    bool Check(const Request &request, BPTR segments)
    {
        bool through_emulator;
        std::string wrong = WrongResult(request, segments, through_emulator);
        if (!wrong.empty())
            Fail(request, wrong);
        return through_emulator && wrong.empty();
    }

    bool Fail(const Request &request, const std::string &what)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failures.push_back(std::string(request.name) + ": " + what);
        return false;
    }

    void StartCallers(int count)
    {
        for (int i = 0; i < count; i++) {
            callers.push_back(std::make_unique<SimTask>("caller", "Work:Apps"));
            callers.back()->Start([this, i] {
                for (unsigned n = i; !stop; n++) {
                    const Request &request = REQUESTS[n % std::size(REQUESTS)];
                    bool after_removal = removed;
                    BPTR segments = LoadSeg(DOSBase(), request.name);
                    bool through_emulator = Check(request, segments);
                    if (through_emulator && after_removal)
                        Fail(request, "routed after removal");
                    routed += through_emulator;
                    calls++;
                    UnLoadSeg(DOSBase(), segments);
                }
                return 0;
            });
        }
    }

    void StopCallers()
    {
        stop = true;
        for (auto &caller : callers)
            caller->Result();
    }

    std::atomic<bool> stop{false}, removed{false};
    std::atomic<int> calls{0}, routed{0};
    std::vector<std::unique_ptr<SimTask>> callers;
    std::vector<std::string> failures;

private:
    std::mutex mutex_;
};

void WaitForCalls(std::atomic<int> &calls, int more)
{
    int target = calls + more;
    for (int i = 0; i < 5000 && calls < target; i++)
        std::this_thread::sleep_for(1ms);
}

TEST_P(Concurrency, EveryCallGetsTheRightResultAcrossInstallAndRemoval)
{
    StartCallers(4);

    {
        SeglatchRun command(platform);
        ASSERT_TRUE(command.WaitsWithin(5s));
        WaitForCalls(calls, 200);
        command.Signal(SIGBREAKF_CTRL_C);
        ASSERT_TRUE(command.EndsWithin(5s));
        EXPECT_EQ(command.Result(), 0);
        command.Unload();  // a caller still in its code would now crash
        EXPECT_EQ(LoadSegVector(), SystemLoader());
        removed = true;
    }
    WaitForCalls(calls, 200);
    StopCallers();

    EXPECT_TRUE(failures.empty()) << failures.size() << " wrong results, first: " << failures.front();
    EXPECT_GT(routed.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cpus, Concurrency, ::testing::Values(false, true),
                         [](const auto &info) { return std::string(info.param ? "Smp" : "Uniprocessor"); });

}  // namespace

namespace {

// Another program's patch, installed and removed the way the command does
// it: by compare-and-exchange on the vector, and left in place, chained,
// when something else has been put on top of it meanwhile.
std::atomic<LoadSegFunction> foreign_next{nullptr};
std::atomic<int> foreign_calls{0};

BPTR ForeignLoadSeg(const char *name, Library *DOSBase)
{
    foreign_calls++;
    return foreign_next.load()(name, DOSBase);
}

bool SwapLoadSeg(Platform &platform, APTR expected, APTR desired)
{
    APTR *slot = platform.Dos().Slot(dos_vector::LoadSeg);
    if (!__atomic_compare_exchange_n(slot, &expected, desired, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
        return false;
    __atomic_fetch_or(&platform.Dos().Header().flags, LIBF_CHANGED, __ATOMIC_SEQ_CST);
    CallVector<void, Library *>(platform.SysBase(), exec_vector::SumLibrary, platform.DOSBase());
    return true;
}

void InstallForeign(Platform &platform)
{
    APTR previous;
    do {
        previous = platform.Dos().Vector(dos_vector::LoadSeg);
        foreign_next = reinterpret_cast<LoadSegFunction>(previous);
    } while (!SwapLoadSeg(platform, previous, reinterpret_cast<APTR>(&ForeignLoadSeg)));
}

// While callers load in a loop, the command starts and ends five times and
// another task puts its own patch in and takes it out again as fast as it
// can: no patch is lost, and every call lands in a real loader.
TEST_P(Concurrency, AnotherPatchComingAndGoingIsNeverLost)
{
    StartCallers(3);
    std::atomic<bool> patcher_stop{false}, foreign_installed{false};
    std::atomic<int> cycles{0};
    SimTask patcher("patcher", "Work:");
    patcher.Start([&] {
        while (!patcher_stop) {
            InstallForeign(platform);
            foreign_installed = true;
            std::this_thread::sleep_for(100us);
            if (!SwapLoadSeg(platform, reinterpret_cast<APTR>(&ForeignLoadSeg), reinterpret_cast<APTR>(foreign_next.load())))
                break;  // covered: it stays, chained, for good
            foreign_installed = false;
            cycles++;
        }
        return 0;
    });

    WaitForCalls(cycles, 20);  // the other patch comes and goes before the command is there too
    for (int run = 0; run < 5; run++) {
        SeglatchRun command(platform);
        ASSERT_TRUE(command.WaitsWithin(5s));
        WaitForCalls(calls, 50);
        command.Signal(SIGBREAKF_CTRL_C);
        ASSERT_TRUE(command.EndsWithin(5s)) << "run " << run;
        EXPECT_EQ(command.Result(), 0);
        command.Unload();
    }
    patcher_stop = true;
    patcher.Result();
    removed = true;
    WaitForCalls(calls, 100);
    StopCallers();

    EXPECT_TRUE(failures.empty()) << failures.size() << " wrong results, first: " << failures.front();
    EXPECT_GT(cycles.load(), 0);
    int before = foreign_calls;
    BPTR segments = LoadSeg(DOSBase(), "Work:Apps/Plain");
    EXPECT_EQ(LoadedPath(segments), "Work:Apps/Plain");
    UnLoadSeg(DOSBase(), segments);
    EXPECT_EQ(foreign_calls - before, foreign_installed ? 1 : 0) << "the other patch is reached exactly while it is in";
}

}  // namespace
