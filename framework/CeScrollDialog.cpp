/*
 * Makes a dialog scroll its content vertically whenever its client area becomes lower than it was
 * at OnInitDialog. OnInitDialog records that initial client size, after possibly resizing the
 * window. OnSize then sets the vertical range to the initial height, with the current height as
 * page, and shifts the content so no gap opens below it. Scroll moves the content for WM_VSCROLL
 * and WM_HSCROLL. All movement goes through ScrollWindowEx, and the scroll position always equals
 * how far the content is shifted up.
 */
#include "framework/CeScrollDialog.h"

#include "framework/DeviceMetrics.h"

#include <platform/controls.h>
#include <platform/paint.h>

namespace {

// Moves the child controls along with the content, and erases and repaints the uncovered strip.
constexpr UINT kScrollFlags = SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE;

}  // namespace

int CeScrollDialog::OnInitDialog() {
    RECT client{};
    GetClientRect(hwnd_, &client);
    initialClientWidth_ = client.right - client.left;
    initialClientHeight_ = client.bottom - client.top;
    verticalActive_ = 0;
    horizontalActive_ = 0;
    scrollEnabled_ = 1;
    // When the shell cannot report the visible desktop, the fixed sizes stay 0 and the window
    // keeps its size.
    if (shellFlags_ == 0) FitToVisibleDesktop();
    if (fixedWidth_ == 0 && fixedHeight_ == 0) {
        CeDialog::OnInitDialog();
        return 1;
    }
    RECT window{};
    GetWindowRect(hwnd_, &window);
    // A dimension without a fixed size grows by a scroll bar's thickness; a 240-pixel-wide window
    // with only a fixed height becomes 240 + SM_CXVSCROLL wide.
    const int width = fixedWidth_ ? fixedWidth_ : (window.right - window.left) + GetSystemMetrics(SM_CXVSCROLL);
    const int height = fixedHeight_ ? fixedHeight_ : (window.bottom - window.top) + GetSystemMetrics(SM_CYHSCROLL);
    MoveWindow(hwnd_, window.left, window.top, width, height, TRUE);
    CeDialog::OnInitDialog();
    return 1;
}

bool CeScrollDialog::FitToVisibleDesktop() {
    SIPINFO info{};
    info.cbSize = sizeof(info);
    if (!SHSipInfo(SPI_GETSIPINFO, 0, &info, 0)) return false;
    fixedWidth_ = info.rcVisibleDesktop.right - info.rcVisibleDesktop.left - 1;
    fixedHeight_ = info.rcVisibleDesktop.bottom - info.rcVisibleDesktop.top - 1;
    return true;
}

void CeScrollDialog::SetVerticalScroll(int minimum, int maximum, UINT page) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = minimum;
    info.nMax = maximum;
    info.nPage = page;
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
}

void CeScrollDialog::OnSize(WPARAM sizeType, UINT width, UINT height, bool& handled) {
    CeDialog::OnSize(sizeType, width, height, handled);
    if (!scrollEnabled_ || sizeType != SIZE_RESTORED) return;
    handled = true;
    const int newHeight = static_cast<int>(height);
    // At or above the initial height, the content moves down by the position back to its
    // unscrolled place and the range is cleared.
    if (newHeight >= initialClientHeight_) {
        if (verticalActive_) {
            const int position = GetScrollPos(SB_VERT);
            if (position != 0) ScrollWindowEx(hwnd_, 0, position, nullptr, nullptr, nullptr, nullptr, kScrollFlags);
            SetVerticalScroll(0, 0, 0);
        }
        verticalActive_ = 0;
        return;
    }
    verticalActive_ = 1;
    int position = GetScrollPos(SB_VERT);
    // Keeps the content's bottom at the client's bottom: initial 300, new 200, position 150
    // exceeds 100, so the content moves down 50 and the position becomes 100.
    if (position + newHeight > initialClientHeight_) {
        ScrollWindowEx(hwnd_, 0, position + newHeight - initialClientHeight_, nullptr, nullptr, nullptr, nullptr,
                       kScrollFlags);
        position = initialClientHeight_ - newHeight;
    }
    // A page equal to the visible height makes the largest position 299 - 200 + 1 = 100 in that
    // example.
    SetVerticalScroll(0, initialClientHeight_ - 1, static_cast<UINT>(newHeight));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
}

void CeScrollDialog::OnRelayout() {
    SetVerticalScroll(0, initialClientHeight_ - 1, static_cast<UINT>(initialClientHeight_ - 1));
}

LRESULT CeScrollDialog::OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (message == WM_VSCROLL || message == WM_HSCROLL) {
        handled = true;
        Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    return CeDialog::OnOtherMessage(message, wParam, lParam, handled);
}

void CeScrollDialog::Scroll(int axis, int code, int thumbPosition) {
    const bool vertical = axis == SB_VERT;
    if (!(vertical ? verticalActive_ : horizontalActive_)) return;
    const int current = GetScrollPos(axis);
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int extent = vertical ? client.bottom - client.top : client.right - client.left;
    int minimum = 0, maximum = 0;
    GetScrollRange(axis, &minimum, &maximum);
    // Rounds to the nearest pixel: 96 dpi gives (1920 + 48) / 96 = 20, and 144 dpi gives 30.
    const int line = (InitDeviceMetrics().horizontalDpi * 20 + 48) / 96;
    int position = current;
    switch (code) {
    case SB_LINEUP: position = current - line; break;
    case SB_LINEDOWN: position = current + line; break;
    case SB_PAGEUP: position = current - extent; break;
    case SB_PAGEDOWN: position = current + extent; break;
    case SB_THUMBTRACK: position = thumbPosition; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = maximum; break;
    default: break;
    }
    // The last position puts the content's end at the client's end; maximum 299 with extent 200
    // allows 0 to 100.
    if (position < 0)
        position = 0;
    else if (position > maximum - extent + 1)
        position = maximum - extent + 1;
    if (position == current) return;
    // Moving forward from 0 to 20 gives delta -20, which shifts the content up.
    const int delta = current - position;
    ScrollWindowEx(hwnd_, vertical ? 0 : delta, vertical ? delta : 0, nullptr, nullptr, nullptr, nullptr, kScrollFlags);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(hwnd_, axis, &info, TRUE);
}
