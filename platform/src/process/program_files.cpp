/*
 * Maps device paths to host files in the program folder. MappedHostFile resolves the folder part
 * of the path and compares its device form, case-folded, with the program folder's device path.
 * When the folder is the program folder or lies under it, MappedHostFile joins that folder to the
 * name HostFileName makes. FindHostProgram and FindHostModule differ in the extension they ask for
 * (none or ".so"), in the error for a missing file, and in whether *host is written before the
 * checks.
 */
#include "process/program_files.h"

#include "core/casefold.h"
#include "core/device_folder.h"

#include <platform/errors.h>
#include <platform/host.h>
#include <platform/utf16.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace platform::process {

namespace {

// The host file that `devicePath` names by the rule, when its folder is the program folder or
// one inside it; empty otherwise.
fs::path MappedHostFile(std::wstring_view devicePath, std::string_view hostExtension) {
    if (devicePath.empty() || !core::IsSeparator(devicePath.front())) return {};  // only absolute paths
    std::wstring_view name = FileNameOf(devicePath);
    if (name.empty()) return {};
    // folderPath keeps its trailing separator: for "\Apps\My App.exe" the name is "My App.exe" and
    // the folder is "\Apps\".
    std::wstring folderPath(devicePath.substr(0, devicePath.size() - name.size()));
    core::ResolvedPath folder = core::ResolveDevicePath(folderPath);
    if (folder.error || !folder.exists || !folder.isDirectory) return {};
    std::wstring folderDevice = core::DevicePathOf(folder.host);
    std::wstring programFolder = kProgramDevicePath;
    // A '\' must follow the matched prefix, so a folder whose name only begins with the program
    // folder's name is not taken as inside it.
    bool inside = folderDevice.size() >= programFolder.size() &&
                  core::NamesEqual(std::wstring_view(folderDevice).substr(0, programFolder.size()), programFolder) &&
                  (folderDevice.size() == programFolder.size() || folderDevice[programFolder.size()] == L'\\');
    if (!inside) return {};
    return folder.host / HostFileName(name, hostExtension);
}

}  // namespace

std::wstring_view FileNameOf(std::wstring_view devicePath) {
    // Both '\' and '/' count as separators; a path with neither is its own file name.
    std::size_t cut = devicePath.find_last_of(L"\\/");
    return cut == std::wstring_view::npos ? devicePath : devicePath.substr(cut + 1);
}

std::string HostFileName(std::wstring_view deviceName, std::string_view hostExtension) {
    std::wstring name(deviceName);
    for (const wchar_t* extension : {L".exe", L".dll", L".cpl"}) {
        std::wstring_view ext(extension);
        // The size test leaves a bare ".exe" whole, and only the first match is dropped. For
        // example, "My App.EXE" becomes "my-app", or "my-app.so" with ".so".
        if (name.size() > ext.size() && core::NamesEqual(std::wstring_view(name).substr(name.size() - ext.size()), ext)) {
            name.resize(name.size() - ext.size());
            break;
        }
    }
    for (wchar_t& c : name) c = c == L' ' ? L'-' : core::ToLowerChar(c);
    return ToUtf8(name) + std::string(hostExtension);
}

DWORD FindHostProgram(std::wstring_view devicePath, fs::path* host) {
    *host = MappedHostFile(devicePath, "");
    struct stat st;
    // lstat does not follow links, so a symbolic link at the mapped name fails S_ISREG and counts
    // as not found. *host already holds the looked-for path in every case.
    if (host->empty() || ::lstat(host->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return ERROR_FILE_NOT_FOUND;
    // Only the owner's execute bit is checked.
    if ((st.st_mode & S_IXUSR) == 0) return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

DWORD FindHostModule(std::wstring_view devicePath, fs::path* host) {
    fs::path file = MappedHostFile(devicePath, ".so");
    struct stat st;
    // Unlike FindHostProgram, *host is written only when the module is found.
    if (file.empty() || ::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return ERROR_MOD_NOT_FOUND;
    *host = file;
    return ERROR_SUCCESS;
}

}  // namespace platform::process
