// A caller held at any instruction of the way into the command's code and
// back out, for as long as it takes the command to end and be unloaded:
// it must never run freed memory, and it gets a right result.
#include "instruction_hold.h"
#include "platform_fixture.h"
#include "seglatch_run.h"

#include <set>

namespace {

// With a tick of 1 ms a grace period of the command's shrinks along, so a
// hold of HOLD ticks outlasts any timing the command might rely on.
const std::chrono::milliseconds TICK{1};
const int HOLD = 100;

const Request HELD_REQUESTS[] = {
    {"Work:Apps/Game", "Work:Apps/Game", true},  // ABI version 11
    {"Work:Apps/Plain", "Work:Apps/Plain", false},
};

struct HeldRun {
    std::vector<uint64_t> steps;
    bool held = false;
    bool command_waited = false;
    bool faulted = false;
    uintptr_t fault_address = 0;
    std::string wrong;
};

class HeldCaller : public PlatformFixture {
protected:
    HeldCaller()
    {
        platform.tick = TICK;
        WriteFile("Work:Apps/Game", ProgramFile(ELFOSABI_AROS_VALUE, 11));
        WriteFile("Work:Apps/Plain", ProgramFile(ELFOSABI_AROS_VALUE, 1));
    }

    // The command's segments and the executable memory it allocated.
    std::vector<CodeRange> CommandCode(const SeglatchRun &command)
    {
        std::vector<CodeRange> ranges;
        for (BPTR segment = command.Segments(); segment; segment = NextSegment(segment)) {
            ranges.push_back({SegmentStart(segment), SegmentSize(segment)});
        }
        for (const Allocation &allocation : platform.Allocations()) {
            if (!allocation.freed && (allocation.requirements & MEMF_EXECUTABLE) && !known_blocks_.count(allocation.address))
                ranges.push_back({allocation.address, allocation.size});
        }
        return ranges;
    }

    // Loads request on a caller held at step (or never); while it is held
    // the command gets Ctrl-C and, once it has ended, is unloaded.
    HeldRun Run(const Request &request, long step)
    {
        HeldRun run;
        SeglatchRun command(platform);
        if (!command.WaitsWithin(5s)) {
            run.wrong = "the command did not start";
            return run;
        }
        InstructionHold hold(CommandCode(command), step, [this](uintptr_t at) { return platform.IsLiveMemory(at); });
        for (const Allocation &allocation : platform.Allocations())
            known_blocks_.insert(allocation.address);
        SimTask caller("caller", "Work:Apps");
        sigjmp_buf *recovery = nullptr;
        APTR entry = command.Replacement();
        platform.before_vector_call = [&](APTR function) {
            if (function == entry && CurrentTask() == &caller)
                hold.Arm(recovery);
        };
        BPTR segments = 0;
        caller.Start([&] {
            sigjmp_buf here;
            recovery = &here;
            if (sigsetjmp(here, 1) == 0)
                segments = LoadSeg(DOSBase(), request.name);
            return 0;
        });
        if (step != InstructionHold::NEVER) {
            run.held = hold.WaitUntilHeld(5000);
            command.Signal(SIGBREAKF_CTRL_C);
            run.command_waited = !command.EndsWithin(TICK * HOLD);
            if (!run.command_waited)
                command.Unload();
        }
        hold.Release();
        caller.Result();
        platform.before_vector_call = nullptr;
        run.steps = hold.Steps();
        run.faulted = hold.Faulted();
        run.fault_address = hold.FaultAddress();
        if (!run.faulted) {
            bool routed;
            run.wrong = WrongResult(request, segments, routed);
            UnLoadSeg(DOSBase(), segments);
        }
        return run;
    }

private:
    std::set<uintptr_t> known_blocks_;
};

// Each instruction once, at its first step: the same instruction later
// in a loop holds nothing new.
std::vector<long> FirstSteps(const std::vector<uint64_t> &steps, std::set<uint64_t> &seen)
{
    std::vector<long> chosen;
    for (size_t i = 0; i < steps.size(); i++) {
        if (seen.insert(steps[i]).second)
            chosen.push_back(long(i));
    }
    return chosen;
}

TEST_F(HeldCaller, AtEveryInstructionNeverRunsFreedMemoryAndGetsTheRightResult)
{
    std::set<uint64_t> seen;
    for (const Request &request : HELD_REQUESTS) {
        HeldRun probe = Run(request, InstructionHold::NEVER);
        ASSERT_EQ(probe.wrong, "") << request.name;
        ASSERT_FALSE(probe.steps.empty()) << request.name << ": never entered the command's code";
        int waited = 0;
        for (long step : FirstSteps(probe.steps, seen)) {
            HeldRun run = Run(request, step);
            ASSERT_TRUE(run.held) << request.name << ": step " << step << " not reached";
            EXPECT_FALSE(run.faulted) << request.name << ": held at step " << step << " (of " << probe.steps.size()
                                      << "), then ran freed memory at 0x" << std::hex << run.fault_address;
            EXPECT_EQ(run.wrong, "") << request.name << ": held at step " << step;
            waited += run.command_waited;
        }
        EXPECT_GT(waited, 0) << request.name << ": the command never waited for a held caller";
    }
}

}  // namespace
