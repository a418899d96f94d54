/*
 * Reports focus changes and pen taps from a subclassed child control to its parent as WM_COMMAND
 * notifications. The tap report depends on the last pen-down position, which Dispatch records in
 * bandTap_.
 */
#include "framework/CeNotifyCtrl.h"

#include <platform/controls.h>

void CeNotifyCtrl::SelectAll() { SendMessageW(hwnd_, EM_SETSEL, 0, 32000); }

void CeNotifyCtrl::Report(WORD code) const {
    // The control's id goes in the low word, the code in the high word, and the control's handle
    // in lParam.
    SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(GetWindowLongW(hwnd_, GWL_ID), code),
                 reinterpret_cast<LPARAM>(hwnd_));
}

LRESULT CeNotifyCtrl::Dispatch(UINT message, WPARAM, LPARAM lParam, bool& handled) {
    handled = true;
    // The control's own procedure runs first, and its result is returned unchanged after the
    // report.
    const LRESULT result = DefaultProc();
    switch (message) {
    case WM_SETFOCUS: Report(kNotifyFocusGained); break;
    case WM_KILLFOCUS: Report(kNotifyFocusLost); break;
    case WM_LBUTTONDOWN: {
        RECT client{};
        GetClientRect(hwnd_, &client);
        // The pen's y is sign-extended. For example, with a client bottom of 100 and a scroll bar
        // height of 13, any y from 87 up counts as a tap in the band.
        bandTap_ = static_cast<SHORT>(HIWORD(lParam)) >= client.bottom - GetSystemMetrics(SM_CYHSCROLL);
        break;
    }
    case WM_LBUTTONUP:
        if (ReactsToTaps()) Report(bandTap_ ? kNotifyBandTap : kNotifyTap);
        break;
    default: break;
    }
    return result;
}
