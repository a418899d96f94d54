/*
 * Runs this same benchmark program as a child with the given arguments, optionally pinned to
 * processor 0 through taskset, collects its standard output through a pipe, and reports whether it
 * exited with status 0 and the wall time from spawn to reap. ProcessCpuMs reads the caller's own
 * processor time.
 */
#include "child_run.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>

extern char** environ;

ChildRun RunChild(const std::vector<std::string>& args, bool oneCore) {
    ChildRun run;
    int out[2];
    if (::pipe(out) != 0) return run;
    // Under taskset the program is named by its path: /proc/self/exe would be taskset itself.
    static const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> all;
    if (oneCore) all = {"taskset", "-c", "0"};
    all.push_back(self);
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned == 0) {
        char buffer[256];
        for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<size_t>(got));
        int status = 0;
        // A child ended by a signal counts as failed, as does any nonzero exit code.
        run.ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // Taken after the output is drained and the child reaped, so it covers the spawn, the
        // whole run and the exit.
        run.processMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    ::close(out[0]);
    return run;
}

double ProcessCpuMs() {
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    // For example, 2 s and 500,000,000 ns give 2500 ms.
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}
