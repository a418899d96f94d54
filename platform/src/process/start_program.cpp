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

#include <signal.h>
#include <spawn.h>

#include <cstring>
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

}  // namespace

DWORD SpawnHost(const std::string& file, const std::vector<std::string>& arguments, pid_t* pid) {
    std::vector<std::string> args = arguments;
    std::vector<std::string> env = ChildEnvironment();
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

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
    bool searchPath = file.find('/') == std::string::npos;
    int error = searchPath ? ::posix_spawnp(pid, file.c_str(), &actions, &attributes, argv.data(), envp.data())
                           : ::posix_spawn(pid, file.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error ? core::ErrorFromErrno(error) : ERROR_SUCCESS;
}

DWORD StartProgram(const std::wstring& application, const std::wstring& commandLine, pid_t* pid) {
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
    if (DWORD error = FindHostProgram(application, &host)) return error;
    std::vector<std::string> args{host.string()};
    if (!commandLine.empty()) args.push_back(ToUtf8(commandLine));
    return SpawnHost(host.string(), args, pid);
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
