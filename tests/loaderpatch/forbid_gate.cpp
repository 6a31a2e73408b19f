/*
 * Lets one task at a time own the gate, with a nesting depth, and makes the others wait on a
 * condition variable until the depth is back at 0.
 */
#include "forbid_gate.h"

#include "sim_library.h"

void ForbidGate::WaitTurn(std::unique_lock<std::mutex> &lock, const SimTask *task)
{
    released_.wait(lock, [&] { return smp_ || owner_ == nullptr || owner_ == task; });
}

void ForbidGate::Forbid(const SimTask *task)
{
    if (smp_)
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    WaitTurn(lock, task);
    owner_ = task;
    depth_++;
}

void ForbidGate::Permit(const SimTask *task)
{
    if (smp_)
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    // A Permit by a task that is not the owner changes nothing.
    if (owner_ != task || depth_ == 0)
        return;
    if (--depth_ == 0) {
        owner_ = nullptr;
        released_.notify_all();
    }
}

void ForbidGate::Pass(const SimTask *task)
{
    std::unique_lock<std::mutex> lock(mutex_);
    WaitTurn(lock, task);
}

APTR ForbidGate::ReadVector(const SimTask *task, APTR *slot)
{
    std::unique_lock<std::mutex> lock(mutex_);
    WaitTurn(lock, task);
    // Read under the mutex, so no Forbid can begin between the wait and the read.
    return LoadVector(slot);
}

bool ForbidGate::HeldBy(const SimTask *task)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Forbid records no owner in SMP mode.
    return owner_ == task;
}
