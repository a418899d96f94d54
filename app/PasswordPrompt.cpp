/*
 * Reads the RequirePassword setting and, when it is on, loads the control panel library, runs its
 * password prompt over the foreground window, then frees the library again.
 */
#include <app/PasswordPrompt.h>

#include <data/FinanceDatabase.h>

#include <foundation/CeRegKey.h>

#include <platform/errors.h>
#include <platform/input.h>
#include <platform/process.h>
#include <platform/shell.h>
#include <platform/window.h>

namespace {

constexpr DWORD kShowTaskBarButtonAndStart = SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON;

}  // namespace

bool PasswordPrompt::IsRequired() {
    CeRegKey key(1);
    if (key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr) < 0) return true;
    DWORD value = 0;
    const LONG result = key.QueryDword(L"RequirePassword", &value);
    // CeRegKey reports errors negated, so a missing value means no password is asked for.
    if (result == -static_cast<LONG>(ERROR_FILE_NOT_FOUND)) return false;
    // Any other read failure, or a nonzero value, requires the password.
    return result != 0 || value != 0;
}

int PasswordPrompt::Run() {
    if (!IsRequired()) return kNotRequired;
    HMODULE library = LoadLibraryW(L"cplmain.cpl");
    if (!library) return kUnavailable;
    using Prompt = BOOL (*)(HWND);
    // The cast through a plain function pointer turns the looked-up address into the prompt's
    // signature.
    auto prompt = reinterpret_cast<Prompt>(reinterpret_cast<void (*)()>(GetProcAddressW(library, L"PromptForPasswd")));
    if (!prompt) {
        FreeLibrary(library);
        return kUnavailable;
    }
    const BOOL given = prompt(GetForegroundWindow());
    SHFullScreen(GetForegroundWindow(), kShowTaskBarButtonAndStart);
    FreeLibrary(library);
    return given ? kGiven : kRefused;
}
