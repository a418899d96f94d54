/*
 * Wraps the shell's input-panel information call. ReadInputPanel fills a zeroed record with its
 * size set, and each routine then uses the record's flags or its visible-desktop rectangle.
 */
#include "framework/InputPanel.h"

#include <platform/shell.h>
#include <platform/window.h>

namespace {

bool ReadInputPanel(SIPINFO& info) {
    info = SIPINFO{};
    info.cbSize = sizeof(info);
    return SHSipInfo(SPI_GETSIPINFO, 0, &info, 0) != FALSE;
}

// The start of a span of `size` centred in [low, high), kept inside it where it fits.
LONG Centred(LONG low, LONG high, LONG size) {
    // Example: [0, 240) with size 100 starts at 70. Size 300 gives -30, which the high bound moves
    // to -60 and the low bound then to 0, so a span too big starts at the low edge.
    LONG start = low + (high - low - size) / 2;
    if (start + size > high) start = high - size;
    if (start < low) start = low;
    return start;
}

}  // namespace

bool SetInputPanelVisible(bool show) {
    SIPINFO info;
    if (!ReadInputPanel(info)) return false;
    // Only SIPF_ON changes; the other flags just read are written back as they were.
    info.fdwFlags = show ? (info.fdwFlags | SIPF_ON) : (info.fdwFlags & ~static_cast<DWORD>(SIPF_ON));
    return SHSipInfo(SPI_SETSIPINFO, 0, &info, 0) != FALSE;
}

bool FitWindowToVisibleDesktop(HWND window) {
    SIPINFO info;
    if (!ReadInputPanel(info)) return false;
    const RECT& free = info.rcVisibleDesktop;
    return MoveWindow(window, free.left, free.top, free.right - free.left, free.bottom - free.top, TRUE) != FALSE;
}

bool CenterWindowInVisibleDesktop(HWND window) {
    SIPINFO info;
    if (!ReadInputPanel(info)) return false;
    RECT own{};
    GetWindowRect(window, &own);
    const RECT& free = info.rcVisibleDesktop;
    const LONG width = own.right - own.left, height = own.bottom - own.top;
    return MoveWindow(window, Centred(free.left, free.right, width), Centred(free.top, free.bottom, height), width,
                      height, TRUE) != FALSE;
}
