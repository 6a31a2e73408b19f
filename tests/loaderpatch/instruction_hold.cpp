#include "instruction_hold.h"

#include <csignal>
#include <stdexcept>
#include <thread>
#include <ucontext.h>

namespace {

const uint64_t TRAP_FLAG = 0x100;
const uint8_t RET = 0xC3;

InstructionHold *active = nullptr;  // one held task at a time

void OnSigtrap(int, siginfo_t *, void *context)
{
    if (active)
        active->OnTrap(context);
}

}  // namespace

// Where a call out of the ranges returns to: fetches the real return
// address, sets the trap flag and returns there, so the first instruction
// back in the ranges is a step again. %rax and %rdx carry the result.
extern "C" uintptr_t InstructionHoldPopReturn()
{
    return active->PopReturn();
}

extern "C" void InstructionHoldReturn();
asm(R"(
    .text
    .globl InstructionHoldReturn
InstructionHoldReturn:
    push %rax
    push %rdx
    call InstructionHoldPopReturn@PLT
    mov %rax, %rcx
    pop %rdx
    pop %rax
    push %rcx
    pushfq
    orq $0x100, (%rsp)
    popfq
    ret
)");

InstructionHold::InstructionHold(std::vector<CodeRange> ranges, long hold_at, std::function<bool(uintptr_t)> is_live)
    : ranges_(std::move(ranges)), hold_at_(hold_at), is_live_(std::move(is_live))
{
    if (active)
        throw std::logic_error("one InstructionHold at a time");
    steps_.resize(MAX_STEPS);
    returns_.reserve(64);
    active = this;
    struct sigaction action = {};
    action.sa_sigaction = &OnSigtrap;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTRAP, &action, nullptr);
}

InstructionHold::~InstructionHold()
{
    Release();
    signal(SIGTRAP, SIG_DFL);
    active = nullptr;
}

void InstructionHold::Arm(sigjmp_buf *recovery)
{
    recovery_ = recovery;
    phase_ = Phase::Arming;
    asm volatile("pushfq\n\torq $0x100, (%%rsp)\n\tpopfq" ::: "memory", "cc");
}

int InstructionHold::RangeOf(uintptr_t address) const
{
    for (size_t i = 0; i < ranges_.size(); i++) {
        if (address >= ranges_[i].start && address - ranges_[i].start < ranges_[i].size)
            return int(i);
    }
    return -1;
}

uintptr_t InstructionHold::PopReturn()
{
    uintptr_t address = returns_.back();
    returns_.pop_back();
    phase_ = Phase::Inside;
    return address;
}

void InstructionHold::Step(uintptr_t rip, int range)
{
    size_t step = step_count_.load();
    if (step < MAX_STEPS)
        steps_[step] = uint64_t(range) << 32 | (rip - ranges_[size_t(range)].start);
    step_count_ = step + 1;
    if (long(step) == hold_at_) {
        held_ = true;
        while (!released_)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (released_ && !is_live_(rip)) {
        fault_address_ = rip;
        faulted_ = true;
        phase_ = Phase::Off;
        siglongjmp(*recovery_, 1);
    }
    last_rip_ = rip;
}

// In the ranges: a step. Just out of them after a ret: the task has left,
// stepping ends. Out of them otherwise: a call (or a jump) to other code,
// whose return address is diverted so that it runs unstepped.
void InstructionHold::OnTrap(void *context)
{
    greg_t *registers = static_cast<ucontext_t *>(context)->uc_mcontext.gregs;
    uintptr_t rip = uintptr_t(registers[REG_RIP]);
    if (phase_ == Phase::Off || phase_ == Phase::Outside) {
        registers[REG_EFL] &= ~greg_t(TRAP_FLAG);
        return;
    }
    int range = RangeOf(rip);
    if (range >= 0) {
        phase_ = Phase::Inside;
        Step(rip, range);
        return;
    }
    if (phase_ == Phase::Arming)
        return;
    registers[REG_EFL] &= ~greg_t(TRAP_FLAG);
    if (*reinterpret_cast<const uint8_t *>(last_rip_) == RET) {
        phase_ = Phase::Off;
        return;
    }
    uintptr_t *return_slot = reinterpret_cast<uintptr_t *>(registers[REG_RSP]);
    returns_.push_back(*return_slot);
    *return_slot = reinterpret_cast<uintptr_t>(&InstructionHoldReturn);
    phase_ = Phase::Outside;
}

bool InstructionHold::WaitUntilHeld(int timeout_ms)
{
    for (int i = 0; i < timeout_ms && !held_; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return held_;
}

void InstructionHold::Release()
{
    released_ = true;
}

std::vector<uint64_t> InstructionHold::Steps() const
{
    size_t count = step_count_.load() < MAX_STEPS ? step_count_.load() : MAX_STEPS;
    return std::vector<uint64_t>(steps_.begin(), steps_.begin() + long(count));
}
