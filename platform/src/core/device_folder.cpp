/*
 * Holds the host folders that stand for the device and for the program, and maps device paths onto
 * them. Both folders are found lazily on first use and cached under one recursive lock. Changing
 * the device folder runs every registered hook first, on a copy of the list, and only then puts
 * the new folder in place. ResolveDevicePath walks a device path one component at a time, matching
 * names without regard to case, and refuses anything that could climb out of the folder or follow
 * a link. DevicePathOf maps a host path back to its device path.
 */
#include "core/device_folder.h"

#include "core/casefold.h"

#include <platform/errors.h>
#include <platform/host.h>
#include <platform/utf16.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

// The lock guards the folders and the hooks and is held by no call out of here, so that it
// may be taken under any other lock. The hooks run under a lock of their own, which only a
// change of the folder takes.
struct Folders {
    std::recursive_mutex lock;
    fs::path device;
    fs::path program;
    std::vector<std::function<void()>> hooks;
    std::mutex changing;
};

// A function-local static, built on first call.
Folders& GetFolders() {
    static Folders folders;
    return folders;
}

fs::path DefaultDeviceFolder() {
    // An explicit root variable wins. Then XDG_DATA_HOME is used, then HOME, then /tmp.
    if (const char* root = std::getenv("PURSA_DEVICE_ROOT"); root && *root) return fs::path(root);
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return fs::path(data) / "orvik-pursa" / "device";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "orvik-pursa" / "device";
}

fs::path ExecutableFolder() {
    std::error_code ec;
    // If the link cannot be read, the current directory is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// Errors are collected in ec and dropped, so a folder that cannot be made shows up later as a
// missing path.
void PrepareDeviceFolder(const fs::path& root) {
    std::error_code ec;
    fs::create_directories(root / "My Documents", ec);
    fs::create_directories(root / "Program Files" / "Orvik Pursa", ec);
    fs::create_directories(root / "Windows", ec);
}

}  // namespace

const fs::path& DeviceFolder() {
    Folders& f = GetFolders();
    std::lock_guard guard(f.lock);
    // The folder is made absolute on first use, so a later change of the working directory does
    // not move it.
    if (f.device.empty()) {
        f.device = fs::absolute(DefaultDeviceFolder());
        PrepareDeviceFolder(f.device);
    }
    return f.device;
}

void SetDeviceFolder(const fs::path& folder) {
    Folders& f = GetFolders();
    // changing lets one change run at a time. The hooks are copied under the lock and run without
    // it, so a hook registered meanwhile does not disturb the loop and runs only from the next
    // change on.
    std::lock_guard change(f.changing);
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard guard(f.lock);
        hooks = f.hooks;
    }
    for (auto& hook : hooks) hook();
    // The hooks still see the old folder; the new one is set only after all of them have returned.
    std::lock_guard guard(f.lock);
    f.device = fs::absolute(folder);
    PrepareDeviceFolder(f.device);
}

const fs::path& ProgramFolder() {
    Folders& f = GetFolders();
    std::lock_guard guard(f.lock);
    if (f.program.empty()) f.program = ExecutableFolder();
    return f.program;
}

void SetProgramFolder(const fs::path& folder) {
    Folders& f = GetFolders();
    std::lock_guard guard(f.lock);
    f.program = fs::absolute(folder);
}

}  // namespace platform

namespace platform::core {

namespace {

// Control characters and the reserved punctuation are refused. Separators never reach this check,
// since SplitComponents removes them.
bool IsValidNameChar(wchar_t c) {
    if (c < 0x20) return false;
    switch (c) {
        case L'<': case L'>': case L':': case L'"': case L'|': case L'?': case L'*':
            return false;
        default:
            return true;
    }
}

// Empty components from leading, trailing or doubled separators are dropped: "\\a//b\\" gives a
// and b.
std::vector<std::wstring> SplitComponents(std::wstring_view path) {
    std::vector<std::wstring> parts;
    std::wstring current;
    for (wchar_t c : path) {
        if (IsSeparator(c)) {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

// The entry of `folder` whose name equals `name` without regard to case; empty when none.
fs::path FindEntry(const fs::path& folder, const std::wstring& name) {
    // The exact spelling is tried first with lstat, so a link by that name is found too; only a
    // miss scans the folder.
    fs::path exact = folder / ToUtf8(name);
    struct stat st;
    if (::lstat(exact.c_str(), &st) == 0) return exact;
    std::error_code ec;
    // An unreadable folder ends the scan with no match.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::wstring entry = FromUtf8(it->path().filename().string());
        if (NamesEqual(entry, name)) return it->path();
    }
    return {};
}

}  // namespace

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

void OnDeviceFolderChange(std::function<void()> hook) {
    auto& f = GetFolders();
    std::lock_guard guard(f.lock);
    f.hooks.push_back(std::move(hook));
}

bool NamesEqual(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToUpperChar(a[i]) != ToUpperChar(b[i])) return false;
    return true;
}

ResolvedPath ResolveDevicePath(std::wstring_view devicePath) {
    ResolvedPath result;
    std::vector<std::wstring> parts = SplitComponents(devicePath);
    for (const auto& part : parts) {
        // Any ".." fails before the disk is touched; a "." is allowed and skipped in the walk
        // below.
        if (part == L"..") {
            result.error = ERROR_ACCESS_DENIED;
            return result;
        }
        for (wchar_t c : part) {
            if (!IsValidNameChar(c)) {
                result.error = ERROR_INVALID_NAME;
                return result;
            }
        }
    }

    fs::path current = DeviceFolder();
    std::size_t start = 0;
    // Only a path that starts with both of these components goes to the program folder; "\\Program
    // Files" alone stays in the device folder.
    if (parts.size() >= 2 && NamesEqual(parts[0], L"Program Files") && NamesEqual(parts[1], L"Orvik Pursa")) {
        current = ProgramFolder();
        start = 2;
    }
    // An empty path, or one of only ".", resolves to the starting folder itself, which exists and
    // is a folder.
    result.exists = true;
    result.isDirectory = true;
    for (std::size_t i = start; i < parts.size(); ++i) {
        if (parts[i] == L".") continue;
        bool last = i + 1 == parts.size();
        fs::path entry = FindEntry(current, parts[i]);
        // A missing last component is appended in the caller's spelling with exists false; a
        // missing component earlier on fails.
        if (entry.empty()) {
            if (!last) {
                result.error = ERROR_PATH_NOT_FOUND;
                return result;
            }
            current /= ToUtf8(parts[i]);
            result.exists = false;
            result.isDirectory = false;
            break;
        }
        struct stat st;
        // Links are refused at every step, including the last component.
        if (::lstat(entry.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) {
            result.error = ERROR_ACCESS_DENIED;
            return result;
        }
        if (!last && !S_ISDIR(st.st_mode)) {
            result.error = ERROR_PATH_NOT_FOUND;
            return result;
        }
        current = entry;
        result.isDirectory = S_ISDIR(st.st_mode);
    }
    result.host = current;
    return result;
}

std::wstring DevicePathOf(const fs::path& host) {
    auto relativeTo = [](const fs::path& path, const fs::path& base, std::wstring& out) {
        fs::path rel = path.lexically_normal().lexically_relative(base.lexically_normal());
        // A path outside base yields a relative path that starts with ".."; base itself yields
        // ".", which leaves out empty.
        if (rel.empty() || *rel.begin() == "..") return false;
        out.clear();
        for (const auto& part : rel) {
            if (part == ".") continue;
            out += L'\\';
            out += FromUtf8(part.string());
        }
        return true;
    };
    std::wstring out;
    // The program folder is checked first, so a host path that lies in both gets the program form.
    if (relativeTo(host, ProgramFolder(), out)) return kProgramDevicePath + out;
    if (relativeTo(host, DeviceFolder(), out)) return out.empty() ? L"\\" : out;
    return {};
}

}  // namespace platform::core
