/*
 * Builds one notification record per call with Record and passes it to Shell_NotifyIcon with the
 * add, modify or delete command, returning whether the shell accepted it.
 */
#include "framework/NotifyIcons.h"

#include <platform/notify.h>

#include <cwchar>
#include <iterator>

namespace {

NOTIFYICONDATA Record(HWND window, UINT id, HICON icon, const wchar_t* tip) {
    NOTIFYICONDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = id;
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = kNotifyIconMessage;
    data.hIcon = icon;
    if (tip) {
        data.uFlags |= NIF_TIP;
        // At most size - 1 characters are copied and the record was zeroed, so the last element
        // stays 0 and the tip is always terminated.
        std::wcsncpy(data.szTip, tip, std::size(data.szTip) - 1);
    }
    return data;
}

}  // namespace

bool AddNotifyIcon(HWND window, UINT id, HICON icon, const wchar_t* tip) {
    NOTIFYICONDATA data = Record(window, id, icon, tip);
    return Shell_NotifyIcon(NIM_ADD, &data) != FALSE;
}

bool ModifyNotifyIcon(HWND window, UINT id, HICON icon, const wchar_t* tip) {
    NOTIFYICONDATA data = Record(window, id, icon, tip);
    return Shell_NotifyIcon(NIM_MODIFY, &data) != FALSE;
}

bool DeleteNotifyIcon(HWND window, UINT id) {
    NOTIFYICONDATA data = Record(window, id, nullptr, nullptr);
    return Shell_NotifyIcon(NIM_DELETE, &data) != FALSE;
}
