#include "sim_task.h"

#include <atomic>

static thread_local SimTask *current_task = nullptr;
static std::atomic<int> tasks_made{0};

SimTask::SimTask(std::string task_name, std::string directory)
    : name(std::move(task_name)), current_dir(std::move(directory)), cpu(tasks_made++ % SIM_CPUS) {}

SimTask::~SimTask()
{
    if (thread_.joinable())
        thread_.join();
}

void SimTask::Signal(ULONG signals)
{
    std::lock_guard<std::mutex> lock(mutex_);
    received_ |= signals;
    changed_.notify_all();
}

ULONG SimTask::Wait(ULONG signals)
{
    std::unique_lock<std::mutex> lock(mutex_);
    waiting_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return (received_ & signals) != 0; });
    waiting_ = false;
    ULONG arrived = received_ & signals;
    // Only the awaited bits are consumed: with 0x3000 received and 0x1000 awaited, 0x1000 is
    // returned and 0x2000 stays for a later Wait.
    received_ &= ~signals;
    return arrived;
}

bool SimTask::IsWaiting()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_;
}

void SimTask::AppendOutput(const char *text)
{
    std::lock_guard<std::mutex> lock(mutex_);
    output_ += text;
}

std::string SimTask::Output()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
}

void SimTask::Start(std::function<LONG()> body)
{
    thread_ = std::thread([this, body] {
        // current_task is thread-local, so it has to be set on the new thread, before body can ask
        // for it.
        current_task = this;
        LONG result = body();
        std::lock_guard<std::mutex> lock(mutex_);
        result_ = result;
        ended_ = true;
        changed_.notify_all();
    });
}

bool SimTask::EndsWithin(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return ended_; });
}

bool SimTask::HasEnded()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
}

LONG SimTask::Result()
{
    if (thread_.joinable())
        thread_.join();
    // After the join the task's thread can no longer write result_, so no lock is needed.
    return result_;
}

SimTask *CurrentTask()
{
    if (!current_task) {
        static thread_local SimTask own_task("thread", "Work:");
        current_task = &own_task;
    }
    return current_task;
}
