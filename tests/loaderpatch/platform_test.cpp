// The simulated platform's own promises that the command's tests rely on.
#include "platform_fixture.h"

#include <future>

namespace {

using namespace std::chrono_literals;

using PlatformTest = PlatformFixture;

// Uniprocessor: Forbid keeps every other task from calling through a
// vector until Permit. SMP: it holds only the caller's own CPU.
class ForbidOn : public PlatformFixture, public ::testing::WithParamInterface<bool> {};

// The holder takes Forbid and then waits on a promise, so the caller's FilePart call falls inside
// the forbidden span. On one CPU the caller must still be stuck after 100 ms; under SMP it must
// finish within 2 s.
TEST_P(ForbidOn, KeepsOtherTasksFromCallingThroughVectorsOnOneCpuOnly)
{
    bool smp = GetParam();
    if (smp)
        platform.UseSmp();
    SimTask holder("holder", "Work:"), caller("caller", "Work:");
    std::promise<void> forbidden, release;
    holder.Start([&] {
        CallVector<void>(SysBase(), exec_vector::Forbid);
        forbidden.set_value();
        release.get_future().wait();
        CallVector<void>(SysBase(), exec_vector::Permit);
        return 0;
    });
    // Without this wait the caller could get through before Forbid took hold, and the one-CPU case
    // would fail by chance.
    forbidden.get_future().wait();
    caller.Start([&] {
        CallVector<char *, const char *>(DOSBase(), dos_vector::FilePart, "Work:x");
        return 0;
    });
    if (smp)
        EXPECT_TRUE(caller.EndsWithin(2s)) << "held up by a Forbid on another CPU";
    else
        EXPECT_FALSE(caller.EndsWithin(100ms)) << "called through a vector under another task's Forbid";
    release.set_value();
    EXPECT_TRUE(caller.EndsWithin(2s));
    // The holder's lambda uses the promises by reference, and they are destroyed before the tasks,
    // so both tasks are waited for here.
    holder.Result();
    caller.Result();
}

INSTANTIATE_TEST_SUITE_P(Cpus, ForbidOn, ::testing::Values(false, true),
                         [](const auto &info) { return std::string(info.param ? "Smp" : "Uniprocessor"); });

// Each name is locked and turned back into a path on a task whose directory is Work:Apps. A bare
// Tool gives the file there, not the one in C:, and C:Tool comes out under its volume name as
// System:C/Tool.
TEST_F(PlatformTest, NamesResolveInTheCallingTasksDirectoryToFullPaths)
{
    WriteFile("Work:Apps/Tool", TextFile("x"));
    WriteFile("C:Tool", TextFile("y"));
    const std::pair<const char *, const char *> cases[] = {
        {"Tool", "Work:Apps/Tool"},
        {"Work:Apps/Tool", "Work:Apps/Tool"},
        {"C:Tool", "System:C/Tool"},
    };
    for (const auto &[name, full_path] : cases) {
        SimTask task("task", "Work:Apps");
        std::string got;
        task.Start([&] {
            BPTR lock = CallVector<BPTR, const char *, LONG>(DOSBase(), dos_vector::Lock, name, ACCESS_READ);
            char buffer[256] = "";
            CallVector<LONG, BPTR, char *, LONG>(DOSBase(), dos_vector::NameFromLock, lock, buffer, 256);
            CallVector<void, BPTR>(DOSBase(), dos_vector::UnLock, lock);
            got = buffer;
            return 0;
        });
        // The task writes got, so it is read only once the task has ended.
        task.Result();
        EXPECT_EQ(got, full_path) << name;
    }
}

}  // namespace
