// The real Seglatch command, loaded by the system loader and started on a
// task of its own with an argument string, as a shell would start it.
#pragma once

#include "sim_platform.h"

#include <chrono>
#include <memory>
#include <string>

using namespace std::chrono_literals;

// The entry stub's header before its code, as the readme lays it out: the
// routing function and the saved loader on the line two cache lines before
// the code, the use count alone on the line before it.
const uintptr_t CACHE_LINE = 64;
inline APTR *StubRouting(APTR code)
{
    return reinterpret_cast<APTR *>(static_cast<char *>(code) - 2 * CACHE_LINE);
}
inline int *StubCount(APTR code)
{
    return reinterpret_cast<int *>(static_cast<char *>(code) - CACHE_LINE);
}

class SeglatchRun {
public:
    explicit SeglatchRun(Platform &platform, std::string arguments = "\n");
    // Breaks a command still running and unloads it.
    ~SeglatchRun();

    // What it put into vector 25, as seen the first time it waited.
    APTR Replacement() const;
    // Its segment list, 0 once unloaded.
    BPTR Segments() const;
    bool WaitsWithin(std::chrono::milliseconds timeout);
    void Signal(ULONG signals) { task_->Signal(signals); }
    bool EndsWithin(std::chrono::milliseconds timeout) { return task_->EndsWithin(timeout); }
    bool HasEnded() { return task_->HasEnded(); }
    LONG Result() { return task_->Result(); }
    std::string Output() { return task_->Output(); }
    // Frees the command's segments; it must have ended.
    void Unload();

private:
    Platform &platform_;
    std::string arguments_;
    BPTR segments_ = 0;
    APTR replacement_ = nullptr;
    std::unique_ptr<SimTask> task_;
};
