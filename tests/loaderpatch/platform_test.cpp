// The simulated platform's own promises that the command's tests rely on.
#include "platform_fixture.h"

#include <atomic>
#include <future>

namespace {

using namespace std::chrono_literals;

using PlatformTest = PlatformFixture;

// Uniprocessor: Forbid keeps every other task from calling through a
// vector until Permit. SMP: it holds only the tasks on the caller's own CPU.
class ForbidOn : public PlatformFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ForbidOn, KeepsOtherTasksFromCallingThroughVectorsOnOneCpuOnly)
{
    bool smp = GetParam();
    if (smp)
        platform.UseSmp();
    for (bool same_cpu : {false, true}) {
        SimTask holder("holder", "Work:"), caller("caller", "Work:");
        holder.cpu = 1;
        caller.cpu = same_cpu ? 1 : 2;
        std::promise<void> forbidden, release;
        holder.Start([&] {
            CallVector<void>(SysBase(), exec_vector::Forbid);
            forbidden.set_value();
            release.get_future().wait();
            CallVector<void>(SysBase(), exec_vector::Permit);
            return 0;
        });
        forbidden.get_future().wait();
        caller.Start([&] {
            CallVector<char *, const char *>(DOSBase(), dos_vector::FilePart, "Work:x");
            return 0;
        });
        if (smp && !same_cpu)
            EXPECT_TRUE(caller.EndsWithin(2s)) << "held up by a Forbid on another CPU";
        else
            EXPECT_FALSE(caller.EndsWithin(100ms)) << "called through a vector under a Forbid on its CPU";
        release.set_value();
        EXPECT_TRUE(caller.EndsWithin(2s));
        holder.Result();
        caller.Result();
    }
}

// Two programs on different CPUs each put a function of their own into
// the same vector with SetFunction at once, each chaining to what it got
// back. Uniprocessor: one gets the other's function, so both stay reachable.
// SMP: both read the old function before either stores, so the one stored
// first is lost.
BPTR FirstPatch(const char *, Library *) { return 1; }
BPTR SecondPatch(const char *, Library *) { return 2; }

TEST_P(ForbidOn, TwoSetFunctionsOnDifferentCpusLoseAnUpdateOnSmpOnly)
{
    bool smp = GetParam();
    if (smp)
        platform.UseSmp();
    APTR patches[] = {reinterpret_cast<APTR>(&FirstPatch), reinterpret_cast<APTR>(&SecondPatch)};
    APTR got[2] = {nullptr, nullptr};
    SimTask first("first", "Work:"), second("second", "Work:");
    first.cpu = 1;
    second.cpu = 2;
    SimTask *patchers[] = {&first, &second};
    // The first to have read waits a while for the other to read too.
    std::promise<void> both_read;
    std::shared_future<void> both = both_read.get_future().share();
    std::atomic<int> readers{0};
    platform.inside_set_function = [&] {
        if (readers++ == 0)
            both.wait_for(300ms);
        else
            both_read.set_value();
    };
    for (int i = 0; i < 2; i++) {
        patchers[i]->Start([&, i] {
            CallVector<void>(SysBase(), exec_vector::Forbid);
            got[i] = CallVector<APTR, Library *, LONG, APTR>(SysBase(), exec_vector::SetFunction, DOSBase(),
                                                             -8 * dos_vector::LoadSeg, patches[i]);
            CallVector<void>(SysBase(), exec_vector::Permit);
            return 0;
        });
    }
    first.Result();
    second.Result();
    platform.inside_set_function = nullptr;
    bool both_saw_the_system_loader = got[0] == SystemLoader() && got[1] == SystemLoader();
    EXPECT_EQ(both_saw_the_system_loader, smp) << "an update lost";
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
