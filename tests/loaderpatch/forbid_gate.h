// Forbid/Permit between simulated tasks. While one task holds Forbid, every
// other task that calls through a library vector waits at the call until
// the holder's last Permit. In SMP mode Forbid holds only the tasks on the
// holder's own CPU: the tasks on other CPUs go on at once.
#pragma once

#include "sim_task.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class ForbidGate {
public:
    void Forbid(const SimTask *task);
    void Permit(const SimTask *task);
    // Returns once no other task holds Forbid on the task's CPU.
    void Pass(const SimTask *task);
    // Reads a vector at a moment when no other task holds Forbid on the
    // task's CPU.
    APTR ReadVector(const SimTask *task, APTR *slot);
    bool HeldBy(const SimTask *task);
    void UseSmp() { smp_ = true; }
    bool Smp() const { return smp_; }

private:
    struct Holder {
        const SimTask *owner = nullptr;
        int depth = 0;
    };
    // The Forbid of the task's CPU; one for all tasks on one CPU.
    Holder &HolderFor(const SimTask *task);
    void WaitTurn(std::unique_lock<std::mutex> &lock, const SimTask *task);

    std::mutex mutex_;
    std::condition_variable released_;
    Holder holders_[SIM_CPUS];
    std::atomic<bool> smp_{false};
};
