// What the program costs while it waits for the user: the processor time of one minute of idling
// in a real window, every thread counted (the program's and the renderer's), in two states a user
// leaves it in: at zoom 3 with two notifications standing, and just started for the first time at
// zoom 2 (the Options over the home screen). Each run is a fresh start of the program itself on a
// desktop of its own (an X server without a screen, Xvfb). Beside each its floor: 0, for a program
// that waits for input has nothing to do until input comes.
#include "data/finance_location.h"

#include <data/FinanceDatabase.h>

#include <foundation/CeRegKey.h>

#include <platform/host.h>
#include <platform/notify.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr auto kIdleTime = std::chrono::minutes(1);

// A started host process, ended (and waited for) with the object.
class Child {
public:
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
          posix_spawn_file_actions_t* actions = nullptr) {
        std::vector<char*> argv, envp;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (::posix_spawnp(&pid_, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t Pid() const { return pid_; }
    bool Running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = 0;
};

// An X server of its own on a free display, or none when Xvfb cannot be started.
class OwnDesktop {
public:
    OwnDesktop() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp",
                                                 "-screen", "0", "1920x1200x24"},
                        std::vector<std::string>(environ, environ + Count(environ)), &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty() && server_->Running()) display_ = ":" + number;
    }
    const std::string& Display() const { return display_; }

private:
    static std::size_t Count(char** list) {
        std::size_t n = 0;
        while (list[n]) ++n;
        return n;
    }
    std::optional<Child> server_;
    std::string display_;
};

// The processor time the process has used so far, every thread counted, in milliseconds.
double ProcessorMilliseconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');  // the name may hold blanks
    if (end == std::string::npos) return -1;
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stod(field);
        if (i == 15) system = std::stod(field);
    }
    return (user + system) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The environment of the program on `display` and the device folder: this one's, less what would
// choose another desktop.
std::vector<std::string> ProgramEnvironment(const std::string& display, const std::filesystem::path& device) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string_view variable(*e);
        if (variable.starts_with("DISPLAY=") || variable.starts_with("WAYLAND_DISPLAY=") ||
            variable.starts_with("SDL_VIDEODRIVER=") || variable.starts_with("PURSA_DEVICE_ROOT="))
            continue;
        environment.emplace_back(variable);
    }
    environment.push_back("DISPLAY=" + display);
    environment.push_back("PURSA_DEVICE_ROOT=" + device.string());
    return environment;
}

// Starts the program at `zoom` on the device, lets it settle (its start done: a second without
// any processor time), and reports the processor time of the next minute.
void IdleMinute(benchmark::State& state, const std::filesystem::path& device, int zoom) {
    const OwnDesktop desktop;
    if (desktop.Display().empty()) {
        state.SkipWithError("no X server of its own could be started (is Xvfb installed?)");
        return;
    }
    for (auto _ : state) {
        Child program({PURSA_PROGRAM, "--zoom", std::to_string(zoom)}, ProgramEnvironment(desktop.Display(), device));
        double before = -1;
        for (int wait = 0; wait < 30; ++wait) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const double now = ProcessorMilliseconds(program.Pid());
            if (now == before) break;
            before = now;
        }
        if (!program.Running()) {
            state.SkipWithError("the program ended");
            return;
        }
        const double start = ProcessorMilliseconds(program.Pid());
        std::this_thread::sleep_for(kIdleTime);
        const double used = ProcessorMilliseconds(program.Pid()) - start;
        state.SetIterationTime(used / 1000.0);
        state.counters["cpu_ms_per_minute"] = used;
        state.counters["cpu_percent"] = used / 600.0;
        state.counters["floor_cpu_percent"] = 0;
    }
}

// A user's device: used before, the program at zoom 3, two balance alerts standing.
void BM_IdleMinuteAtZoom3WithTwoNotifications(benchmark::State& state) {
    const std::filesystem::path device = BenchFolder() / "idle-notifications";
    platform::SetDeviceFolder(device);
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetDword(L"FirstLaunch", 0);
    key.Close();
    for (DWORD id : {1u, 2u}) {
        SHNOTIFICATIONDATA note{};
        note.cbStruct = sizeof note;
        note.dwID = id;
        note.npPriority = SHNP_INFORM;
        note.pszTitle = L"Balance alert";
        note.pszHTML = id == 1 ? L"Checking is below 0.00" : L"Savings is below 100.00";
        SHNotificationAdd(&note);
    }
    IdleMinute(state, device, 3);
}
BENCHMARK(BM_IdleMinuteAtZoom3WithTwoNotifications)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// A fresh device: the first start of all, at zoom 2.
void BM_IdleMinuteOfAFreshStartAtZoom2(benchmark::State& state) {
    IdleMinute(state, BenchFolder() / "idle-fresh", 2);
}
BENCHMARK(BM_IdleMinuteOfAFreshStartAtZoom2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
