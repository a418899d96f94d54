#include "process/process_object.h"

#include <platform/handle.h>
#include <platform/process.h>

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::process {

namespace {

struct Orphans {
    std::mutex lock;
    std::vector<pid_t> pids;
};

Orphans& GetOrphans() {
    static Orphans orphans;
    return orphans;
}

// A process killed by a signal reports 128 + the signal, as a shell would.
DWORD ExitCodeOf(int status) {
    if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return 128u + static_cast<DWORD>(WTERMSIG(status));
    return EXIT_CODE_UNSEEN;
}

}  // namespace

ProcessObject::ProcessObject(pid_t pid, DWORD exitCode) : pid_(pid), ended_(pid == 0), exitCode_(exitCode) {}

ProcessObject::~ProcessObject() {
    if (ended_ || Reap(false)) return;
    Orphans& o = GetOrphans();
    std::lock_guard guard(o.lock);
    o.pids.push_back(pid_);
}

bool ProcessObject::Reap(bool block) {
    if (ended_) return true;
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == 0) return false;
    // A wait that fails (ECHILD: the host collected the process, its end unseen) tells nothing of
    // how it ended.
    ended_ = true;
    exitCode_ = got == pid_ ? ExitCodeOf(status) : EXIT_CODE_UNSEEN;
    return true;
}

DWORD ProcessObject::Wait(DWORD milliseconds) {
    if (milliseconds == INFINITE) {
        Reap(true);
        return WAIT_OBJECT_0;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WAIT_OBJECT_0;
}

DWORD ProcessObject::ExitCode() { return Reap(false) ? exitCode_ : STILL_ACTIVE; }

std::size_t WaitForFirstEnd(const std::vector<ProcessObject*>& processes) {
    // The pause between two looks grows to a tenth of a second, so that a long run costs little.
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        for (std::size_t i = 0; i < processes.size(); ++i)
            if (processes[i]->Ended()) return i;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

void ReapOrphans() {
    Orphans& o = GetOrphans();
    std::lock_guard guard(o.lock);
    o.pids.erase(std::remove_if(o.pids.begin(), o.pids.end(), [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; }),
                 o.pids.end());
}

}  // namespace platform::process
