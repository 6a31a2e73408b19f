// A simulated task: a thread with its own current directory, signal bits
// and captured standard output, and the CPU it runs on when the platform
// has several.
#pragma once

#include "sim_types.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

const int SIM_CPUS = 4;

struct SimTask {
    SimTask(std::string name, std::string current_dir);
    ~SimTask();
    SimTask(const SimTask &) = delete;
    SimTask &operator=(const SimTask &) = delete;

    const std::string name;
    const std::string current_dir;  // full path with its volume, "Work:Apps"
    // Tasks are spread over SIM_CPUS CPUs in the order they are made; a
    // test may put one on a CPU of its choice before it starts.
    int cpu;

    void Signal(ULONG signals);
    // Sleeps until one of the signals arrives; returns and clears those.
    ULONG Wait(ULONG signals);
    bool IsWaiting();

    void AppendOutput(const char *text);
    std::string Output();

    // Runs body on the task's own thread, with the task as current task.
    void Start(std::function<LONG()> body);
    bool EndsWithin(std::chrono::milliseconds timeout);
    bool HasEnded();
    LONG Result();  // joins the thread

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    ULONG received_ = 0;
    bool waiting_ = false;
    bool ended_ = false;
    LONG result_ = 0;
    std::string output_;
    std::thread thread_;
};

// The task whose thread is running; threads that are no task get a task of
// their own with current directory "Work:".
SimTask *CurrentTask();
