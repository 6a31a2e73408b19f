/*
 * Writes the command's object file to the platform, loads it and runs its entry on a simulated
 * task with the argument string, its length and the exec base. The task runs code inside the
 * segments, so they must outlive it: the destructor breaks the command until it ends and only then
 * unloads it.
 */
#include "seglatch_run.h"

#include "test_objects.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

SeglatchRun::SeglatchRun(Platform &platform, std::string arguments)
    : platform_(platform), arguments_(std::move(arguments))
{
    platform_.Files().WriteFile("C:Seglatch", SeglatchObject());
    segments_ = platform_.LoadProgram("C:Seglatch");
    if (!segments_)
        throw std::runtime_error("Seglatch does not load: " + platform_.LastLoadError());

    ProgramStart start = reinterpret_cast<ProgramStart>(ProgramEntryAddress(segments_));
    Library *SysBase = platform_.SysBase();
    task_ = std::make_unique<SimTask>("Seglatch", "Work:");
    task_->Start([this, start, SysBase] {
        return start(arguments_.data(), ULONG(arguments_.size()), SysBase);
    });
}

SeglatchRun::~SeglatchRun()
{
    // Ctrl-C is sent again on each of up to 50 rounds of 100 ms, about 5 s in all. Unloading code
    // that still runs would crash, so the process aborts instead.
    for (int tries = 0; !task_->HasEnded(); tries++) {
        if (tries == 50) {
            fprintf(stderr, "Seglatch does not end on Ctrl-C; cannot unload it\n");
            std::abort();
        }
        task_->Signal(SIGBREAKF_CTRL_C);
        task_->EndsWithin(100ms);
    }
    task_->Result();
    Unload();
}

APTR SeglatchRun::Replacement() const
{
    return replacement_;
}

bool SeglatchRun::WaitsWithin(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!task_->IsWaiting()) {
        if (task_->HasEnded() || std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    // Kept from the first wait only, so later changes to the vector do not alter it.
    if (!replacement_)
        replacement_ = platform_.Dos().Vector(dos_vector::LoadSeg);
    return true;
}

BPTR SeglatchRun::Segments() const
{
    return segments_;
}

void SeglatchRun::Unload()
{
    // The destructor also comes here after a test has already unloaded the command.
    if (!segments_)
        return;
    task_->Result();
    platform_.UnloadProgram(segments_);
    segments_ = 0;
}
