// Holds one task at any instruction of given code for as long as a test
// likes. The task is single-stepped (the trap flag) while it runs inside the
// code ranges; calls out of them run at full speed, and stepping resumes
// when they return. At the chosen step the task is held before the
// instruction runs until the test releases it; from then on every step
// checks that the instruction still lies in live memory, and a task that
// would run freed memory is taken out of the code instead (the fault is
// reported, nothing crashes).
#pragma once

#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <functional>
#include <vector>

struct CodeRange {
    uintptr_t start;
    uintptr_t size;
};

class InstructionHold {
public:
    static const long NEVER = -1;
    static const size_t MAX_STEPS = 1 << 16;

    // ranges: the code to step through; is_live tells whether an address
    // still lies in live memory.
    InstructionHold(std::vector<CodeRange> ranges, long hold_at, std::function<bool(uintptr_t)> is_live);
    ~InstructionHold();

    // Starts stepping the calling thread; the next instruction it runs in
    // the ranges is step 0. recovery is where a fault returns to (with 1).
    void Arm(sigjmp_buf *recovery);

    bool WaitUntilHeld(int timeout_ms);
    void Release();

    // Every step, in order, as the index of its range (high 32 bits) and
    // its offset there: the same instruction in every run of the same code.
    std::vector<uint64_t> Steps() const;
    bool Faulted() const { return faulted_; }
    uintptr_t FaultAddress() const { return fault_address_; }

    // For the signal handler and the return trampoline.
    void OnTrap(void *context);
    uintptr_t PopReturn();

private:
    // Index of the range holding address, -1 for none.
    int RangeOf(uintptr_t address) const;
    void Step(uintptr_t rip, int range);

    std::vector<CodeRange> ranges_;
    long hold_at_;
    std::function<bool(uintptr_t)> is_live_;
    sigjmp_buf *recovery_ = nullptr;
    enum class Phase { Off, Arming, Inside, Outside } phase_ = Phase::Off;
    std::vector<uint64_t> steps_;
    std::atomic<size_t> step_count_{0};
    std::vector<uintptr_t> returns_;
    uintptr_t last_rip_ = 0;
    std::atomic<bool> held_{false}, released_{false}, faulted_{false};
    uintptr_t fault_address_ = 0;
};
