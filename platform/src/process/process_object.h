// A started program behind a process HANDLE.
#pragma once

#include "core/handles.h"

#include <sys/types.h>

namespace platform::process {

class ProcessObject final : public core::WaitableObject {
public:
    // A running host process; or, with pid 0, one that has already ended with `exitCode`.
    explicit ProcessObject(pid_t pid, DWORD exitCode = 0);
    ~ProcessObject() override;  // a process still running is reaped later, when it ends

    DWORD Wait(DWORD milliseconds) override;
    // The exit code, or STILL_ACTIVE while it runs.
    DWORD ExitCode();
    DWORD Id() const { return static_cast<DWORD>(pid_); }

private:
    bool Reap(bool block);

    pid_t pid_;
    bool ended_;
    DWORD exitCode_;
};

// Collects the ends of processes whose handles were closed while they still ran.
void ReapOrphans();

}  // namespace platform::process
