// A started program behind a process HANDLE.
#pragma once

#include "core/handles.h"

#include <sys/types.h>

#include <cstddef>
#include <vector>

namespace platform::process {

class ProcessObject final : public core::WaitableObject {
public:
    // A running host process; or, with pid 0, one that has already ended with `exitCode`.
    explicit ProcessObject(pid_t pid, DWORD exitCode = 0);
    ~ProcessObject() override;  // a process still running is reaped later, when it ends

    DWORD Wait(DWORD milliseconds) override;
    // The exit code, STILL_ACTIVE while it runs, or EXIT_CODE_UNSEEN (see process.h).
    DWORD ExitCode();
    // True once it has ended, seen or not.
    bool Ended() { return Reap(false); }
    DWORD Id() const { return static_cast<DWORD>(pid_); }

private:
    bool Reap(bool block);

    pid_t pid_;
    bool ended_;
    DWORD exitCode_;
};

// Collects the ends of processes whose handles were closed while they still ran.
void ReapOrphans();

// Waits until one of `processes` (not empty) has ended, whichever it is; its index.
std::size_t WaitForFirstEnd(const std::vector<ProcessObject*>& processes);

}  // namespace platform::process
