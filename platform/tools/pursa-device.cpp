// pursa-device: the device's own services from the command line.
//
//   pursa-device [--device-root DIR] run-due   start the programs whose timed notifications are due
//                                              and wait for them; a run not done stays due
//   pursa-device [--device-root DIR] list      show the timed and the standing shell notifications
//   pursa-device [--device-root DIR] set-password    set the device password: asked twice without
//                                                     echo on a terminal, else one line of stdin
//   pursa-device [--device-root DIR] clear-password  remove the device password
//   pursa-device [--device-root DIR] new-menu register    register the program's New-menu items
//   pursa-device [--device-root DIR] new-menu unregister  remove them again
//   pursa-device [--device-root DIR] new-menu list        show the shell's New-menu items
//   pursa-device [--device-root DIR] new-menu run TEXT    choose the item TEXT, as the shell does
//
// The device folder is DIR, else as the program finds it ($PURSA_DEVICE_ROOT, ...). The tool sits
// beside the program, so that both see the same program folder. Run `run-due` every minute from
// cron or a systemd timer (see the README).
#include <platform/device_password.h>
#include <platform/com.h>
#include <platform/errors.h>
#include <platform/host.h>
#include <platform/newmenu.h>
#include <platform/notify.h>
#include <platform/registry.h>
#include <platform/utf16.h>

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: pursa-device [--device-root DIR] run-due | list | set-password | clear-password\n"
                 "       pursa-device [--device-root DIR] new-menu register | unregister | list | run TEXT\n");
    return 2;
}

// Why the device's store could not be used, as the end of a sentence.
std::string StoreFault(DWORD error) {
    const std::string store = "the device's store (" + (platform::DeviceFolder() / "Windows" / "objectstore.db").string() + ")";
    switch (error) {
        case ERROR_SHARING_VIOLATION:
            return store + " is in use: another program is writing to it and did not finish in time";
        case ERROR_DISK_FULL:
            return "the device is full";
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return store + " is read-only";
        case ERROR_FILE_CORRUPT:
        case ERROR_BAD_FORMAT:
            return store + " is damaged";
        default:
            return store + " cannot be used (error " + std::to_string(error) + ")";
    }
}

// Starts the programs whose timed start is due and waits for them: 0 when each did its run, 1
// when the store could not be used or a due run was not done (it stays registered).
int RunDue() {
    const platform::DueRun run = platform::RunDueNotifications();
    if (run.error) {
        std::fprintf(stderr, "pursa-device: %s: %s; the timed starts not done stay registered for the next run-due\n",
                     run.started ? "a run could not be noted" : "no timed start was run", StoreFault(run.error).c_str());
    }
    return run.error || run.notDone || run.unheld ? 1 : 0;
}

int List() {
    DWORD error = 0;
    const auto timed = platform::TimedNotifications(&error);
    std::vector<platform::StandingNotification> standing;
    if (!error) standing = platform::StandingNotifications(&error);
    if (error) {
        std::fprintf(stderr, "pursa-device: the notifications cannot be listed: %s\n", StoreFault(error).c_str());
        return 1;
    }
    for (const auto& n : timed) {
        std::printf("timed %04u-%02u-%02u %02u:%02u:%02u  %s %s\n", n.start.wYear, n.start.wMonth, n.start.wDay,
                    n.start.wHour, n.start.wMinute, n.start.wSecond, platform::ToUtf8(n.application).c_str(),
                    platform::ToUtf8(n.arguments).c_str());
    }
    for (const auto& n : standing) {
        std::printf("shell %08X-%04X-%04X #%u  %s: %s\n", static_cast<unsigned>(n.clsid.Data1), n.clsid.Data2,
                    n.clsid.Data3, static_cast<unsigned>(n.id), platform::ToUtf8(n.title).c_str(),
                    platform::ToUtf8(n.html).c_str());
    }
    return 0;
}

// One line of standard input, shown as typed only when it is not a terminal (the password is
// never an argument, so it appears in no process list or shell history).
bool ReadSecretLine(const char* prompt, std::string* line) {
    bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fprintf(stderr, "%s", prompt);
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    bool read = static_cast<bool>(std::getline(std::cin, *line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return read;
}

int SetPassword() {
    std::string password, again;
    if (!ReadSecretLine("New device password: ", &password)) return Usage();
    if (::isatty(STDIN_FILENO) && (!ReadSecretLine("Once more: ", &again) || again != password)) {
        std::fprintf(stderr, "pursa-device: the two passwords differ; nothing changed\n");
        return 1;
    }
    if (password.empty()) {
        std::fprintf(stderr, "pursa-device: an empty password is no password (use clear-password)\n");
        return 1;
    }
    bool set = platform::SetDevicePassword(platform::FromUtf8(password));
    explicit_bzero(password.data(), password.size());
    explicit_bzero(again.data(), again.size());
    if (!set) {
        std::fprintf(stderr, "pursa-device: the password could not be stored\n");
        return 1;
    }
    return 0;
}

// The New-menu item modules the program ships in its folder.
constexpr const wchar_t* kNewMenuModules[] = {L"PursaNewItem.DLL", L"PursaNewExpenseItem.DLL"};

std::wstring ModulePath(const wchar_t* file) { return std::wstring(platform::kProgramDevicePath) + L"\\" + file; }

// Registers the items and, as the program's installation does, tells them where the program
// lives (the per-user "AppPath").
int RegisterNewMenu() {
    HKEY key;
    std::wstring folder = platform::kProgramDevicePath;
    LONG stored = RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa", 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &key, nullptr);
    if (stored == ERROR_SUCCESS) {
        stored = RegSetValueExW(key, L"AppPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                                static_cast<DWORD>((folder.size() + 1) * 2));
        RegCloseKey(key);
    }
    if (stored != ERROR_SUCCESS) {
        std::fprintf(stderr, "pursa-device: the program's folder could not be stored\n");
        return 1;
    }
    int status = 0;
    for (const wchar_t* file : kNewMenuModules) {
        HRESULT result = platform::RegisterServerModule(ModulePath(file).c_str());
        if (FAILED(result)) {
            std::fprintf(stderr, "pursa-device: %s could not be registered (0x%08X)\n", platform::ToUtf8(file).c_str(),
                         static_cast<unsigned>(result));
            status = 1;
        }
    }
    return status;
}

int UnregisterNewMenu() {
    int status = 0;
    for (const wchar_t* file : kNewMenuModules) {
        if (FAILED(platform::UnregisterServerModule(ModulePath(file).c_str()))) {
            std::fprintf(stderr, "pursa-device: %s could not be loaded\n", platform::ToUtf8(file).c_str());
            status = 1;
        }
    }
    return status;
}

int ListNewMenu() {
    for (const auto& item : platform::NewMenuItems()) {
        wchar_t clsid[39];
        StringFromGUID2(item.clsid, clsid, 39);
        std::printf("%s  %s\n", platform::ToUtf8(clsid).c_str(), platform::ToUtf8(item.text).c_str());
    }
    return 0;
}

int RunNewMenu(const std::string& text) {
    for (const auto& item : platform::NewMenuItems()) {
        if (platform::ToUtf8(item.text) != text) continue;
        HRESULT result = platform::ChooseNewMenuItem(item.clsid);
        if (SUCCEEDED(result)) return 0;
        std::fprintf(stderr, "pursa-device: \"%s\" failed (0x%08X)\n", text.c_str(), static_cast<unsigned>(result));
        return 1;
    }
    std::fprintf(stderr, "pursa-device: the New menu has no item \"%s\"\n", text.c_str());
    return 1;
}

int NewMenu(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "register") return RegisterNewMenu();
    if (args.size() == 1 && args[0] == "unregister") return UnregisterNewMenu();
    if (args.size() == 1 && args[0] == "list") return ListNewMenu();
    if (args.size() == 2 && args[0] == "run") return RunNewMenu(args[1]);
    return Usage();
}

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--device-root") == 0) {
        platform::SetDeviceFolder(argv[i + 1]);
        i += 2;
    }
    if (i < argc && std::strcmp(argv[i], "new-menu") == 0)
        return NewMenu(std::vector<std::string>(argv + i + 1, argv + argc));
    if (i + 1 != argc) return Usage();
    std::string command = argv[i];
    if (command == "run-due") return RunDue();
    if (command == "list") return List();
    if (command == "set-password") return SetPassword();
    if (command == "clear-password") return platform::ClearDevicePassword() ? 0 : 1;
    return Usage();
}
