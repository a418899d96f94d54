#include "process/start_program.h"

#include "process/process_object.h"
#include "process/program_files.h"

#include "core/host_error.h"
#include "shell/help_viewer.h"

#include <platform/display.h>
#include <platform/errors.h>
#include <platform/host.h>
#include <platform/test/process.h>
#include <platform/utf16.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace platform::process {

namespace {

struct Recorder {
    std::mutex lock;
    bool on = false;
    std::vector<test::StartedProcess> started;
    DWORD exitCode = 0;
};

Recorder& GetRecorder() {
    static Recorder recorder;
    return recorder;
}

// The child's environment: this one, with the device folder made explicit so that the child
// works on the same device.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "PURSA_DEVICE_ROOT=", 18) != 0) env.emplace_back(*e);
    env.push_back("PURSA_DEVICE_ROOT=" + DeviceFolder().string());
    return env;
}

// Starts `file` gated: the child exists (its pid and start time fixed) but runs nothing until
// `beforeRun` has returned 0 for it. When `beforeRun` fails or this process ends first, the child
// ends without having run anything. Between fork and exec the child makes only calls that are safe
// in a copy of a process that may have other threads.
DWORD SpawnGated(const char* file, char* const* argv, char* const* envp, const std::function<DWORD(pid_t)>& beforeRun,
                 pid_t* pid) {
    // gate: this process lets the child go (a socket, so that a child gone meanwhile raises no
    // SIGPIPE here); failure: the child's exec error.
    int gate[2], failure[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gate) != 0) return core::ErrorFromErrno(errno);
    if (::pipe2(failure, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(gate[0]);
        ::close(gate[1]);
        return core::ErrorFromErrno(error);
    }
    const std::string folder = ProgramFolder().string();
    // The child starts with every signal at its default and none blocked, as an unheld start
    // does, but already while it waits at the gate: a signal then ends that process alone rather
    // than running this one's handlers in it. Signals stay blocked across the fork until then.
    sigset_t all, before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t child = ::fork();
    if (child == 0) {
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &defaults, nullptr);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::close(gate[1]);
        ::close(failure[0]);
        char go = 0;
        if (::read(gate[0], &go, 1) != 1) ::_exit(127);
        int error = 0;
        if (::chdir(folder.c_str()) != 0) error = errno;
        if (!error) {
            ::execve(file, argv, envp);
            error = errno;
        }
        [[maybe_unused]] const ssize_t told = ::write(failure[1], &error, sizeof error);
        ::_exit(127);
    }
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(gate[0]);
    ::close(failure[1]);
    DWORD result = child < 0 ? core::ErrorFromErrno(forkError) : beforeRun(child);
    if (result == 0) {
        const char go = 1;
        if (::send(gate[1], &go, 1, MSG_NOSIGNAL) != 1) result = core::ErrorFromErrno(errno);
    }
    ::close(gate[1]);
    if (child > 0 && result == 0) {
        // The failure pipe closes on a successful exec; otherwise it brings the child's error.
        int error = 0;
        ssize_t got;
        while ((got = ::read(failure[0], &error, sizeof error)) < 0 && errno == EINTR) {}
        if (got == static_cast<ssize_t>(sizeof error)) result = core::ErrorFromErrno(error);
    }
    ::close(failure[0]);
    if (child > 0 && result != 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
        return result;
    }
    *pid = child;
    return result;
}

// A process that starts programs learns how each ended: with SIGCHLD ignored (or SA_NOCLDWAIT),
// which a parent may leave to its children across exec, the host would collect them unseen.
void SeeChildEnds() {
    struct sigaction current {};
    if (::sigaction(SIGCHLD, nullptr, &current) != 0) return;
    if (current.sa_handler != SIG_IGN && !(current.sa_flags & SA_NOCLDWAIT)) return;
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    ::sigaction(SIGCHLD, &defaults, nullptr);
}

}  // namespace

DWORD SpawnHost(const std::string& file, const std::vector<std::string>& arguments, pid_t* pid,
                const std::function<DWORD(pid_t)>& beforeRun) {
    std::vector<std::string> args = arguments;
    std::vector<std::string> env = ChildEnvironment();
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    bool searchPath = file.find('/') == std::string::npos;
    // A held start runs the file it names: one looked up on PATH would be found only by exec,
    // after the hold.
    if (beforeRun && searchPath) return ERROR_INVALID_PARAMETER;
    SeeChildEnds();
    if (beforeRun) return SpawnGated(file.c_str(), argv.data(), envp.data(), beforeRun, pid);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addchdir_np(&actions, ProgramFolder().c_str());
    // The child starts with every signal at its default and none blocked, whatever this process set.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    int error = searchPath ? ::posix_spawnp(pid, file.c_str(), &actions, &attributes, argv.data(), envp.data())
                           : ::posix_spawn(pid, file.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error ? core::ErrorFromErrno(error) : ERROR_SUCCESS;
}

DWORD StartProgram(const std::wstring& application, const std::wstring& commandLine, pid_t* pid,
                   const std::function<DWORD(pid_t)>& beforeRun, std::filesystem::path* hostFile) {
    *pid = 0;
    bool helpViewer = shell::IsHelpViewer(application);
    {
        Recorder& r = GetRecorder();
        std::lock_guard guard(r.lock);
        if (r.on || (helpViewer && DisplayIsHeadless())) {
            r.started.push_back({application, commandLine});
            return ERROR_SUCCESS;
        }
    }
    ReapOrphans();
    if (helpViewer) return shell::OpenHelp(commandLine, pid);
    std::filesystem::path host;
    const DWORD found = FindHostProgram(application, &host);
    if (hostFile) *hostFile = host;
    if (found) return found;
    std::vector<std::string> args{host.string()};
    if (!commandLine.empty()) args.push_back(ToUtf8(commandLine));
    return SpawnHost(host.string(), args, pid, beforeRun);
}

DWORD RecordedExitCode() {
    Recorder& r = GetRecorder();
    std::lock_guard guard(r.lock);
    return r.exitCode;
}

}  // namespace platform::process

namespace platform::test {

void RecordStartedProcesses(bool on) {
    auto& r = process::GetRecorder();
    std::lock_guard guard(r.lock);
    r.on = on;
    if (on) r.started.clear();
    r.exitCode = 0;
}

void SetRecordedExitCode(DWORD code) {
    auto& r = process::GetRecorder();
    std::lock_guard guard(r.lock);
    r.exitCode = code;
}

std::vector<StartedProcess> StartedProcesses() {
    auto& r = process::GetRecorder();
    std::lock_guard guard(r.lock);
    return r.started;
}

void ClearStartedProcesses() {
    auto& r = process::GetRecorder();
    std::lock_guard guard(r.lock);
    r.started.clear();
}

}  // namespace platform::test
