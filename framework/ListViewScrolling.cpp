/*
 * Turns scrolling off with a style bit. For report views it then asks the header to lay itself out
 * in the list's current client rectangle and applies that placement.
 */
#include "framework/ListViewScrolling.h"

#include <platform/listview.h>
#include <platform/queue.h>
#include <platform/window.h>

void DisableListViewScrolling(HWND listView) {
    const LONG style = GetWindowLongW(listView, GWL_STYLE);
    SetWindowLongW(listView, GWL_STYLE, style | LVS_NOSCROLL);
    if ((style & LVS_TYPEMASK) != LVS_REPORT) return;
    HWND header = reinterpret_cast<HWND>(SendMessageW(listView, LVM_GETHEADER, 0, 0));
    RECT client;
    if (!header || !GetClientRect(listView, &client)) return;
    WINDOWPOS place{};
    HDLAYOUT layout{&client, &place};
    // HDM_LAYOUT fills `place` from the client rectangle; a failed layout leaves the header where
    // it was.
    if (!SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout))) return;
    SetWindowPos(header, place.hwndInsertAfter, place.x, place.y, place.cx, place.cy, place.flags | SWP_SHOWWINDOW);
}
