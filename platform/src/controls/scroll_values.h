// The values of a scroll bar (range, page, position) and the rules that hold them together.
#pragma once

#include <platform/controls.h>

#include <algorithm>

namespace platform::controls {

struct ScrollValues {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;

    // The highest position: max - max(page, 1) + 1, never below min.
    int MaxPos() const {
        long top = static_cast<long>(max) - std::max<long>(static_cast<long>(page), 1) + 1;
        return static_cast<int>(std::max<long>(top, min));
    }
    // True when the range has something to scroll.
    bool CanScroll() const { return MaxPos() > min; }
    int Clamp(int position) const { return std::clamp(position, min, MaxPos()); }

    // Takes what `info->fMask` names, then holds the page to the range and the position to
    // [min, MaxPos()].
    void Apply(const SCROLLINFO& info) {
        if (info.fMask & SIF_RANGE) {
            min = info.nMin;
            max = std::max(info.nMin, info.nMax);
        }
        if (info.fMask & SIF_PAGE) page = info.nPage;
        if (info.fMask & SIF_POS) pos = info.nPos;
        long span = static_cast<long>(max) - min + 1;
        page = static_cast<UINT>(std::min<long>(static_cast<long>(page), span));
        pos = Clamp(pos);
    }

    // Fills what `info->fMask` names; the track position is `trackPos`.
    void Fill(SCROLLINFO& info, int trackPos) const {
        if (info.fMask & SIF_RANGE) {
            info.nMin = min;
            info.nMax = max;
        }
        if (info.fMask & SIF_PAGE) info.nPage = page;
        if (info.fMask & SIF_POS) info.nPos = pos;
        if (info.fMask & SIF_TRACKPOS) info.nTrackPos = trackPos;
    }
};

// The values of a scroll-bar control, null when `hwnd` is none (see scroll_bar.cpp); changing
// them goes through SetScrollBarValues, which redraws the control.
ScrollValues* ScrollBarValues(HWND hwnd, int* trackPos);
int SetScrollBarValues(HWND hwnd, const SCROLLINFO& info, bool redraw);

}  // namespace platform::controls
