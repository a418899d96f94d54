/*
 * Gives the stylus and activation handlers a base that takes every input (true), and routes both
 * scroll axes through HandleScroll, which reads the bar control's range, page and position, moves
 * the position by the scroll code, writes it back and calls OnScrolled only when the position
 * actually changed.
 */
#include "framework/CeInputTarget.h"

#include <platform/controls.h>

bool CeInputTarget::OnInput3(int) { return true; }
bool CeInputTarget::OnPenDown(WPARAM, int, int, CeElement*) { return true; }
bool CeInputTarget::OnPenUp(WPARAM, int, int, CeElement*, int) { return true; }
bool CeInputTarget::OnActivate(WPARAM, int, int, CeElement*) { return true; }
bool CeInputTarget::OnContextMenu(WPARAM, int, int, CeElement*) { return true; }

bool CeInputTarget::OnVScroll(int code, int thumbPosition, HWND bar, CeElement* element) {
    HandleScroll(code, thumbPosition, bar, element, true);
    return false;
}

bool CeInputTarget::OnHScroll(int code, int thumbPosition, HWND bar, CeElement* element) {
    HandleScroll(code, thumbPosition, bar, element, false);
    return false;
}

bool CeInputTarget::HandleScroll(int code, int thumbPosition, HWND bar, CeElement* element, bool vertical) {
    if (!bar) return false;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // Range, page and position are read together; only the position is written back below.
    GetScrollInfo(bar, SB_CTL, &info);
    const int old = info.nPos;
    const int page = static_cast<int>(info.nPage);
    int position = old;
    switch (code) {
    case SB_LINEUP:
        if (position > info.nMin) --position;
        break;
    case SB_LINEDOWN:
        if (position < info.nMax) ++position;
        break;
    case SB_PAGEUP:
        // Page moves are clamped to the range: position 3, page 5, minimum 0 gives 0 rather than
        // -2.
        if (position > info.nMin) position = position - page < info.nMin ? info.nMin : position - page;
        break;
    case SB_PAGEDOWN:
        if (position < info.nMax) position = position + page > info.nMax ? info.nMax : position + page;
        break;
    case SB_THUMBPOSITION:
    // The thumb's position is taken as the bar reports it, without clamping.
    case SB_THUMBTRACK: position = thumbPosition; break;
    case SB_TOP: position = info.nMin; break;
    case SB_BOTTOM: position = info.nMax; break;
    default: break;
    }
    info.fMask = SIF_POS;
    info.nPos = position;
    // While the thumb is dragged the bar is not redrawn on each step; every other code redraws it.
    SetScrollInfo(bar, SB_CTL, &info, code != SB_THUMBTRACK);
    // A line-up at the top or a line-down at the bottom leaves the position unchanged, so the
    // target hears nothing.
    if (position != old) OnScrolled(element, vertical);
    return true;
}

void CeInputTarget::OnScrolled(CeElement*, bool) {}
