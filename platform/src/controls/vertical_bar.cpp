/*
 * Lays out, draws and hit-tests one vertical scroll bar, and follows a stylus held on one of its
 * parts. Geometry is rebuilt from the rectangle and the values on every call, so no layout is kept
 * between steps. PenDown records the held part and where the thumb was grabbed. PenMove turns a
 * thumb drag into a new track position. RepeatCode answers the line or page code for as long as
 * the stylus stays on the held part, and Release ends the hold and hands back the dragged
 * position.
 */
#include "controls/vertical_bar.h"

#include "controls/drawing.h"

#include <platform/display.h>
#include <platform/messages.h>

#include <algorithm>

namespace platform::controls {

// Where the parts lie along the bar.
struct VerticalBar::Geometry {
    int arrow = 0;  // the height of each arrow
    int troughTop = 0;
    int troughBottom = 0;
    int thumbTop = 0;
    int thumbLength = 0;  // 0: no thumb

    // Example: a rect 16 wide and 200 high gives arrows of 16 and a trough from 16 to 184 (168
    // long). With min 0, max 99 and page 10, the span is 100 and the thumb is 168*10/100 = 16
    // long. Position 45 out of MaxPos 90 puts thumbTop at 16 + 152*45/90 = 92.
    Geometry(const RECT& rect, const ScrollValues& v, int position) {
        int width = rect.right - rect.left, height = rect.bottom - rect.top;
        arrow = std::min(width, height / 2);
        troughTop = rect.top + arrow;
        troughBottom = rect.bottom - arrow;
        int trough = troughBottom - troughTop;
        if (!v.CanScroll() || trough <= 0) return;
        long span = static_cast<long>(v.max) - v.min + 1;
        int length = v.page ? static_cast<int>(static_cast<long>(trough) * static_cast<long>(v.page) / span) : width;
        // The thumb is never shorter than 6 * DisplayScale() nor longer than the trough. Without a
        // page it is as long as the bar is wide.
        thumbLength = std::clamp(length, std::min(trough, 6 * DisplayScale()), trough);
        // CanScroll was checked above, so MaxPos() - min is at least 1 here.
        thumbTop = troughTop + static_cast<int>(static_cast<long>(trough - thumbLength) * (position - v.min) /
                                                (v.MaxPos() - v.min));
    }

    Part HitTest(int y) const {
        if (y < troughTop) return Part::LineUp;
        if (y >= troughBottom) return Part::LineDown;
        if (!thumbLength) return Part::None;
        if (y < thumbTop) return Part::PageUp;
        if (y >= thumbTop + thumbLength) return Part::PageDown;
        return Part::Thumb;
    }

    // The position whose thumb starts at `top`.
    int PositionAt(const ScrollValues& v, int top) const {
        // This reverses the thumbTop formula and rounds to the nearest position by adding free /
        // 2. With free 152 and range 90, top 92 gives (76*90 + 76) / 152 = 45.
        int free = troughBottom - troughTop - thumbLength;
        if (free <= 0) return v.min;
        long offset = std::clamp(top - troughTop, 0, free);
        return v.Clamp(v.min + static_cast<int>((offset * (v.MaxPos() - v.min) + free / 2) / free));
    }
};

namespace {

void Arrow(HDC dc, const RECT& box, bool up, bool enabled, bool pressed) {
    DrawBox(dc, box, 1, RGB(0, 0, 0), pressed ? RGB(96, 96, 96) : RGB(208, 208, 208));
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    int size = std::max(2, (box.right - box.left) / 4);
    POINT points[3] = {{cx - size, up ? cy + size / 2 : cy - size / 2},
                       {cx + size, up ? cy + size / 2 : cy - size / 2},
                       {cx, up ? cy - size / 2 - 1 : cy + size / 2 + 1}};
    FillShape(dc, points, 3, enabled ? RGB(0, 0, 0) : RGB(144, 144, 144));
}

}  // namespace

void VerticalBar::Paint(HDC dc, const RECT& rect, bool enabled) const {
    Geometry g(rect, values, ShownPos());
    FillSolid(dc, RECT{rect.left, g.troughTop, rect.right, g.troughBottom}, RGB(232, 232, 232));
    Arrow(dc, RECT{rect.left, rect.top, rect.right, g.troughTop}, true, enabled, tracking_ == Part::LineUp);
    Arrow(dc, RECT{rect.left, g.troughBottom, rect.right, rect.bottom}, false, enabled, tracking_ == Part::LineDown);
    if (enabled && g.thumbLength)
        DrawBox(dc, RECT{rect.left, g.thumbTop, rect.right, g.thumbTop + g.thumbLength}, 1, RGB(0, 0, 0),
                RGB(176, 176, 176));
}

bool VerticalBar::PenDown(const RECT& rect, int y) {
    Geometry g(rect, values, values.pos);
    Part part = g.HitTest(y);
    if (part == Part::None) return false;
    tracking_ = part;
    penY_ = y;
    trackPos_ = values.pos;
    // The grab offset keeps the same point of the thumb under the stylus while it is dragged.
    grab_ = y - g.thumbTop;
    return true;
}

std::optional<int> VerticalBar::PenMove(const RECT& rect, int y) {
    penY_ = y;
    if (tracking_ != Part::Thumb) return std::nullopt;
    // Only thumbLength and the trough matter to PositionAt, and neither depends on the position
    // passed in.
    int position = Geometry(rect, values, trackPos_).PositionAt(values, y - grab_);
    if (position == trackPos_) return std::nullopt;
    trackPos_ = position;
    return position;
}

int VerticalBar::RepeatCode(const RECT& rect) const {
    // Geometry is taken at the current values.pos. Once paging has brought the thumb under the
    // stylus, the hit test no longer matches the held part and the repeat stops.
    if (Geometry(rect, values, values.pos).HitTest(penY_) != tracking_) return -1;
    switch (tracking_) {
        case Part::LineUp: return SB_LINEUP;
        case Part::LineDown: return SB_LINEDOWN;
        case Part::PageUp: return SB_PAGEUP;
        case Part::PageDown: return SB_PAGEDOWN;
        default: return -1;
    }
}

std::optional<int> VerticalBar::Release() {
    // The held part is read before it is cleared, so the drag's position is reported only if the
    // thumb was held.
    bool thumb = tracking_ == Part::Thumb;
    tracking_ = Part::None;
    return thumb ? std::optional<int>(trackPos_) : std::nullopt;
}

}  // namespace platform::controls
