// Operations of a framework window on its own window: styles, scroll values, centring, the
// clipboard.
#include "framework/CeWnd.h"

#include <foundation/WindowHelpers.h>

#include <platform/clipboard.h>
#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/runtime.h>

// Looks up the control `controlId` in `dialog` and subclasses it; the result is SubclassWindow's,
// so a missing control gives whatever SubclassWindow returns for a null window.
bool CeWnd::SubclassDlgItem(int controlId, HWND dialog) { return SubclassWindow(GetDlgItem(dialog, controlId)); }

namespace {

// Clears the `remove` bits and then sets the `add` bits, so `add` wins where both name a bit: old
// 0x3 with remove 0x1 and add 0x4 gives 0x6. Returns false, writing nothing, when the result
// equals the old value.
bool ModifyLong(HWND window, int index, DWORD remove, DWORD add, UINT positionFlags) {
    DWORD old = static_cast<DWORD>(GetWindowLongW(window, index));
    DWORD changed = (old & ~remove) | add;
    if (changed == old) return false;
    SetWindowLongW(window, index, static_cast<LONG>(changed));
    // The frame is refreshed only when the caller passes position flags such as SWP_FRAMECHANGED;
    // size, place, z order and activation are always kept.
    if (positionFlags)
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     positionFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

}  // namespace

bool CeWnd::ModifyStyle(HWND window, DWORD remove, DWORD add, UINT positionFlags) {
    return ModifyLong(window, GWL_STYLE, remove, add, positionFlags);
}

bool CeWnd::ModifyStyleEx(HWND window, DWORD remove, DWORD add, UINT positionFlags) {
    return ModifyLong(window, GWL_EXSTYLE, remove, add, positionFlags);
}

bool CeWnd::GetScrollRange(int bar, int* minimum, int* maximum) const {
    return GetScrollRangeOf(hwnd_, bar, minimum, maximum);
}

int CeWnd::GetScrollPos(int bar) const { return GetScrollPosition(hwnd_, bar); }

int CeWnd::GetScrollMax(int bar) const {
    int minimum = 0, maximum = 0;
    // Gives 0 both when the range cannot be read and when its maximum really is 0.
    return GetScrollRange(bar, &minimum, &maximum) ? maximum : 0;
}

bool CeWnd::CopyTextToClipboard() {
    const int length = GetWindowTextLengthW(hwnd_);
    // LPTR zero-fills the block, and at most `length` characters plus a terminator are copied into
    // it, so the text always ends in zero.
    auto* block = static_cast<wchar_t*>(LocalAlloc(LPTR, static_cast<SIZE_T>(length + 4) * sizeof(wchar_t)));
    if (!block) return false;
    GetWindowTextW(hwnd_, block, length + 1);
    if (!OpenClipboard(hwnd_)) {
        LocalFree(block);
        return false;
    }
    EmptyClipboard();
    // Once SetClipboardData accepts the block, the clipboard owns it; the block is freed here only
    // when the call fails.
    const bool taken = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    if (!taken) LocalFree(block);
    return taken;
}

bool CeWnd::ShowScrollBar(bool vertical, bool show) {
    DWORD bit = vertical ? WS_VSCROLL : WS_HSCROLL;
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
    style = show ? (style | bit) : (style & ~bit);
    // The result is SetWindowLongW's previous style being nonzero, so a failed write and a
    // previous style of 0 both give false.
    return SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(style)) != 0;
}

void CeWnd::CenterWindow(HWND alternate) {
    const bool child = (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD) != 0;
    HWND centreOn = alternate;
    // Without `alternate`, a child centres on its parent and a top-level window on its owner.
    if (!centreOn) centreOn = child ? GetParent(hwnd_) : GetWindow(hwnd_, GW_OWNER);

    RECT area{}, centre{};
    // For a child, the bounds are the parent's client area, and the target's client rectangle is
    // carried through screen coordinates into the parent's client coordinates.
    if (child) {
        HWND parent = GetParent(hwnd_);
        GetClientRect(parent, &area);
        GetClientRect(centreOn, &centre);
        POINT corners[2] = {{centre.left, centre.top}, {centre.right, centre.bottom}};
        for (POINT& p : corners) {
            ClientToScreen(centreOn, &p);
            ScreenToClient(parent, &p);
        }
        centre = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        // A top-level window is bounded by the work area; a hidden or missing target makes it
        // centre on the work area itself.
        if (centreOn && !IsWindowVisible(centreOn)) centreOn = nullptr;
        if (centreOn)
            GetWindowRect(centreOn, &centre);
        else
            centre = area;
    }

    RECT own{};
    GetWindowRect(hwnd_, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // The middles are aligned: a target spanning 0 to 240 and a window 100 wide give x = 120 - 50
    // = 70.
    int x = (centre.left + centre.right) / 2 - width / 2;
    int y = (centre.top + centre.bottom) / 2 - height / 2;
    // The left edge is checked first, so a window wider than the bounds is pinned to their left or
    // top edge.
    if (x < area.left)
        x = area.left;
    else if (x + width > area.right)
        x = area.right - width;
    if (y < area.top)
        y = area.top;
    else if (y + height > area.bottom)
        y = area.bottom - height;
    SetWindowPos(hwnd_, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
