// One vertical scroll bar as the scroll-bar control and a window's own bar both draw and work it:
// its values, the parts along its rectangle (an arrow at each end, the trough, the thumb), their
// drawing, and the stylus held on one of them. It sends nothing itself: its owner turns what
// each step answers into WM_VSCROLL, so that no state of the bar is in use while a procedure
// that may destroy it runs.
#pragma once

#include "controls/scroll_values.h"

#include <platform/gdi.h>

#include <optional>

namespace platform::controls {

class VerticalBar {
public:
    // A held arrow or trough sends its code again after kFirstRepeat ms, then every kNextRepeat.
    static constexpr UINT kFirstRepeat = 300;
    static constexpr UINT kNextRepeat = 100;

    ScrollValues values;

    bool Tracking() const { return tracking_ != Part::None; }
    // The thumb's position as shown: where it is dragged to while it is dragged, else the position.
    int ShownPos() const { return tracking_ == Part::Thumb ? trackPos_ : values.pos; }

    // Draws the bar over `rect`; a bar that is not `enabled` has grey arrows and no thumb.
    void Paint(HDC dc, const RECT& rect, bool enabled) const;

    // The stylus went down at height `y` (the coordinates of `rect`): the part there is held
    // from now on. False when no part is there (a trough without a thumb).
    bool PenDown(const RECT& rect, int y);
    // True when the part held is the thumb.
    bool HoldsThumb() const { return tracking_ == Part::Thumb; }
    // The stylus moved to `y` while a part is held: the thumb's new position when a drag moved it.
    std::optional<int> PenMove(const RECT& rect, int y);
    // The code the held arrow or trough sends now (SB_LINEUP ... SB_PAGEDOWN), or -1 while the
    // stylus is off it (or the thumb has reached the stylus in the trough).
    int RepeatCode(const RECT& rect) const;
    // The stylus is lifted (or the bar lost it): nothing is held any more. The thumb's position to
    // report with SB_THUMBPOSITION when it was being dragged.
    std::optional<int> Release();

private:
    enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };
    struct Geometry;

    Part tracking_ = Part::None;
    int trackPos_ = 0;  // the thumb's position while it is dragged
    int grab_ = 0;      // where on the thumb the stylus holds it
    int penY_ = 0;      // the stylus while a part is held
};

}  // namespace platform::controls
