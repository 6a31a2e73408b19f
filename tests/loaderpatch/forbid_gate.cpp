#include "forbid_gate.h"

#include "sim_library.h"

ForbidGate::Holder &ForbidGate::HolderFor(const SimTask *task)
{
    return holders_[smp_ ? task->cpu : 0];
}

void ForbidGate::WaitTurn(std::unique_lock<std::mutex> &lock, const SimTask *task)
{
    Holder &holder = HolderFor(task);
    released_.wait(lock, [&] { return holder.owner == nullptr || holder.owner == task; });
}

void ForbidGate::Forbid(const SimTask *task)
{
    std::unique_lock<std::mutex> lock(mutex_);
    WaitTurn(lock, task);
    Holder &holder = HolderFor(task);
    holder.owner = task;
    holder.depth++;
}

void ForbidGate::Permit(const SimTask *task)
{
    std::unique_lock<std::mutex> lock(mutex_);
    Holder &holder = HolderFor(task);
    if (holder.owner != task || holder.depth == 0)
        return;
    if (--holder.depth == 0) {
        holder.owner = nullptr;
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
    return HolderFor(task).owner == task;
}
