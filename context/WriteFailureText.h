// The text a screen shows when what the user saved could not be stored: a full disk is told as
// such, whatever the screen; any other failure keeps the screen's own text.
#pragma once

#include <platform/errors.h>
#include <platform/types.h>

#include <context/StringIds.h>

// kTextStorageFull when the store's `error` says the disk is full, else `textId`.
inline UINT WriteFailureText(DWORD error, UINT textId) {
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? kTextStorageFull : textId;
}
