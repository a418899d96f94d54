// The device password: what the control panel's password prompt ("cplmain.cpl", export
// "PromptForPasswd") asks for. The registry keeps only a salted yescrypt hash of it, never the
// password; the device's command-line tool sets it (pursa-device set-password).
#pragma once

#include <platform/types.h>

#include <string_view>

// The prompt the control panel exports: a modal dialog on the device screen, owned by `owner`
// (may be NULL), that asks for the device password until it is given or the user cancels. TRUE
// when the right password was given, or at once when the device has no password; FALSE when
// cancelled, and (after a message box saying so) when the stored password cannot be read.
BOOL PromptForPasswd(HWND owner);

namespace platform {
// The prompt's password field (an ES_PASSWORD edit), for tests that answer it.
inline constexpr int kDevicePasswordField = 100;
}  // namespace platform

namespace platform {

// Sets the device password; an empty one is refused. False when it cannot be hashed or stored
// (the password that was set stays).
bool SetDevicePassword(std::wstring_view password);
// Removes the device password: the prompt then succeeds at once.
bool ClearDevicePassword();
// ERROR_SUCCESS when a device password is set, ERROR_FILE_NOT_FOUND when none is, another error
// code when the stored hash cannot be read or is no hash (a value of another type, too long or
// empty): a failure is never taken for "no password".
DWORD DevicePasswordState();
// True when `password` is the device password (false when none is set).
bool CheckDevicePassword(std::wstring_view password);

}  // namespace platform
