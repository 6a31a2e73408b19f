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
    if (GetParam())
        platform.UseSmp();
    WriteFile("Work:Apps/MPlan", ProgramFile(ELFOSABI_AROS_VALUE, 1));
    WriteFile("Work:Apps/Game", ProgramFile(ELFOSABI_AROS_VALUE, 11));
    WriteFile("Work:Apps/Plain", ProgramFile(ELFOSABI_AROS_VALUE, 1));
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
