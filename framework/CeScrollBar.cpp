/*
 * Wraps the system scroll-bar control: Create makes it a superclassed child of the parent's
 * window, and SetScrollInfo sets its SB_CTL info.
 */
#include "framework/CeScrollBar.h"

CeScrollBar::~CeScrollBar() {
    if (hwnd_ && DestroyWindow(hwnd_)) hwnd_ = nullptr;
}

bool CeScrollBar::Create(DWORD style, const RECT& rect, CeWnd* parent, UINT controlId) {
    return CeWnd::Create(L"SCROLLBAR", parent ? parent->GetHandle() : nullptr, rect, nullptr, style, 0, controlId);
}

int CeScrollBar::SetScrollInfo(const SCROLLINFO& info, bool redraw) { return ::SetScrollInfo(hwnd_, SB_CTL, &info, redraw); }
