/*
 * Turns a help-viewer command line into a file URI and opens it with the desktop's viewer.
 * HelpFileUri splits the line into a file name and an optional anchor, resolves the name in the
 * program folder and percent-encodes both parts. OpenHelp uses that URI to start xdg-open, and
 * IsHelpViewer lets callers tell when a program launch is meant for the help viewer.
 */
#include "shell/help_viewer.h"

#include "core/device_folder.h"
#include "process/start_program.h"

#include <platform/errors.h>
#include <platform/host.h>
#include <platform/utf16.h>

namespace platform::shell {

namespace {

// An optional, leading prefix on the command line that is stripped before the name is parsed.
constexpr std::wstring_view kFileScheme = L"file:";

// Every byte but the unreserved ones and '/' as %XX.
std::string PercentEncoded(std::string_view bytes) {
    // Upper-case hex digits, indexed by the high and the low four bits of a byte.
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        // The unreserved URI characters plus '/', so the host path keeps its separators.
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // For example, a space (0x20) becomes "%20": digits[2], then digits[0].
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

}  // namespace

bool IsHelpViewer(const std::wstring& application) {
    return core::NamesEqual(application, L"peghelp.exe") || core::NamesEqual(application, L"\\Windows\\peghelp.exe");
}

std::optional<std::string> HelpFileUri(const std::wstring& commandLine) {
    std::wstring_view rest(commandLine);
    if (rest.size() >= kFileScheme.size() && core::NamesEqual(rest.substr(0, kFileScheme.size()), kFileScheme))
        rest.remove_prefix(kFileScheme.size());
    // Only the first '#' splits the line: "file:intro.htm#top" gives the name "intro.htm" and the
    // anchor "top". With no '#', the whole rest is the name and the anchor stays empty.
    std::size_t hash = rest.find(L'#');
    std::wstring_view name = rest.substr(0, hash);
    std::wstring_view anchor = hash == std::wstring_view::npos ? std::wstring_view() : rest.substr(hash + 1);
    // Any '\' or '/' rejects the name, so only files lying directly in the program folder can be
    // opened.
    if (name.empty() || name.find_first_of(L"\\/") != std::wstring_view::npos) return std::nullopt;
    core::ResolvedPath file = core::ResolveDevicePath(std::wstring(kProgramDevicePath) + L"\\" + std::wstring(name));
    // A resolution error, a missing file or a directory all give nothing, which OpenHelp reports
    // as ERROR_FILE_NOT_FOUND.
    if (file.error || !file.exists || file.isDirectory) return std::nullopt;
    std::string uri = "file://" + PercentEncoded(file.host.string());
    // The anchor is converted to UTF-8 before it is encoded. An empty anchor, as in "x.htm#", adds
    // no '#'.
    if (!anchor.empty()) uri += "#" + PercentEncoded(ToUtf8(anchor));
    return uri;
}

DWORD OpenHelp(const std::wstring& commandLine, pid_t* pid) {
    std::optional<std::string> uri = HelpFileUri(commandLine);
    if (!uri) return ERROR_FILE_NOT_FOUND;
    // The program name is repeated as the first argument, and the spawn result is returned
    // unchanged.
    return process::SpawnHost("xdg-open", {"xdg-open", *uri}, pid);
}

}  // namespace platform::shell
