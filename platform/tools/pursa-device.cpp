// pursa-device: the device's own services from the command line.
//
//   pursa-device [--device-root DIR] run-due   start the programs whose timed notifications are due
//   pursa-device [--device-root DIR] list      show the timed and the standing shell notifications
//
// The device folder is DIR, else as the program finds it ($PURSA_DEVICE_ROOT, ...). The tool sits
// beside the program, so that both see the same program folder. Run `run-due` every minute from
// cron or a systemd timer (see the README).
#include <platform/host.h>
#include <platform/notify.h>
#include <platform/utf16.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: pursa-device [--device-root DIR] run-due | list\n");
    return 2;
}

int List() {
    for (const auto& n : platform::TimedNotifications()) {
        std::printf("timed %04u-%02u-%02u %02u:%02u:%02u  %s %s\n", n.start.wYear, n.start.wMonth, n.start.wDay,
                    n.start.wHour, n.start.wMinute, n.start.wSecond, platform::ToUtf8(n.application).c_str(),
                    platform::ToUtf8(n.arguments).c_str());
    }
    for (const auto& n : platform::StandingNotifications()) {
        std::printf("shell %08X-%04X-%04X #%u  %s: %s\n", static_cast<unsigned>(n.clsid.Data1), n.clsid.Data2,
                    n.clsid.Data3, static_cast<unsigned>(n.id), platform::ToUtf8(n.title).c_str(),
                    platform::ToUtf8(n.html).c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--device-root") == 0) {
        platform::SetDeviceFolder(argv[i + 1]);
        i += 2;
    }
    if (i + 1 != argc) return Usage();
    std::string command = argv[i];
    if (command == "run-due") {
        platform::RunDueNotifications();
        return 0;
    }
    if (command == "list") return List();
    return Usage();
}
