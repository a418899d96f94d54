// The controls of a dialog by id: GetDlgItem, SetDlgItemTextW, GetDlgItemTextW,
// SendDlgItemMessageW.
#include <platform/dialog.h>
#include <platform/errors.h>
#include <platform/queue.h>
#include <platform/window.h>

// Only direct children are searched, in z-order, and the first with a matching id wins; the two
// failures set different errors.
HWND GetDlgItem(HWND dialog, int id) {
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (static_cast<int>(GetWindowLongPtrW(child, GWL_ID)) == id) return child;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // A missing control still leaves a zero-length text in any usable buffer.
        if (buffer && maxCount > 0) buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(control, buffer, maxCount));
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    // A missing control gives 0, indistinguishable from a control answering 0.
    return control ? SendMessageW(control, message, wParam, lParam) : 0;
}
