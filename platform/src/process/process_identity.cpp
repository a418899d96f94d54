#include "process/process_identity.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace platform::process {

namespace {

// The host's boot, which pids and start times count from.
const std::string& BootId() {
    static const std::string id = [] {
        std::ifstream file("/proc/sys/kernel/random/boot_id");
        std::string line;
        std::getline(file, line);
        return line;
    }();
    return id;
}

}  // namespace

std::string ProcessIdentity(pid_t pid) {
    if (pid <= 0) return {};
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // "pid (name) state ... starttime ...": the name may hold anything, spaces and parentheses
    // too, so the fields are counted from its closing parenthesis; the state is the first after
    // it and the start time (in clock ticks since the boot) the twentieth.
    const size_t name = stat.rfind(')');
    if (name == std::string::npos) return {};
    std::istringstream fields(stat.substr(name + 1));
    std::string state, field;
    fields >> state;
    for (int i = 0; i < 19 && fields >> field; ++i) {}
    if (!fields || state == "Z" || state == "X") return {};
    return BootId() + ":" + std::to_string(pid) + ":" + field;
}

bool IsRunning(const std::string& identity) {
    const size_t first = identity.find(':');
    const size_t second = first == std::string::npos ? first : identity.find(':', first + 1);
    if (second == std::string::npos) return false;
    const pid_t pid = static_cast<pid_t>(std::strtol(identity.c_str() + first + 1, nullptr, 10));
    return ProcessIdentity(pid) == identity;
}

}  // namespace platform::process
