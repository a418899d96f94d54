/*
 * Lays rows of one height down an area and scrolls them with the window's vertical scroll bar.
 * Arrange stores the area, row height, count and scroll flag, then calls Show. Show clamps the
 * first row so the last page stays full and passes the range, page and position to the bar. Scroll
 * and Reveal work out a new first row and also go through Show. At, RectOf and Visible only read
 * the stored layout, so they reflect the last Arrange.
 */
#include "controls/rows.h"

#include <platform/controls.h>
#include <platform/display.h>
#include <platform/paint.h>
#include <platform/window.h>

#include <algorithm>

namespace platform::controls {

int Rows::HeightFor(HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // The margin is 4 pixels multiplied by the display scale.
    return metrics.tmHeight + 4 * DisplayScale();
}

void Rows::PaintBackground(HWND hwnd, HDC dc, const RECT& row, bool selected) {
    FillRect(dc, &row, static_cast<HBRUSH>(GetStockObject(selected ? BLACK_BRUSH : WHITE_BRUSH)));
    bool enabled = !(GetWindowLongW(hwnd, GWL_STYLE) & WS_DISABLED);
    SetTextColor(dc, !enabled ? RGB(128, 128, 128) : selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
}

// Integer division drops a partly shown row, so an area 100 tall with rows of 24 holds 4. The
// minimum of 1 keeps page moves and the clamp in Show working in an area shorter than one row.
int Rows::Visible() const { return std::max(1, static_cast<int>(area_.bottom - area_.top) / height_); }

int Rows::At(int y) const {
    if (y < area_.top || y >= area_.bottom) return -1;
    // With the area starting at 0, rows of 24 and first_ 5, a tap at y 50 lands on row 7; a row
    // past count_ answers -1.
    int row = first_ + (y - area_.top) / height_;
    return row < count_ ? row : -1;
}

RECT Rows::RectOf(int index) const {
    int top = area_.top + (index - first_) * height_;
    return RECT{area_.left, top, area_.right, top + height_};
}

void Rows::Arrange(HWND hwnd, const RECT& area, int height, int count, bool scroll) {
    area_ = area;
    height_ = std::max(1, height);
    count_ = count;
    scroll_ = scroll;
    // Without scrolling, the rows always show from row 0.
    Show(hwnd, scroll ? first_ : 0);
}

// Shows the rows from `first` (held so that the last page is full) and sets the bar to match.
// Setting the bar may show or hide it, which changes the client area: the window's WM_SIZE then
// arranges the rows again, so nothing here is read after it.
void Rows::Show(HWND hwnd, int first) {
    // With 10 rows and 4 visible, the first row can be at most 6, so a request for 8 shows rows 6
    // to 9.
    first_ = std::clamp(first, 0, std::max(0, count_ - Visible()));
    // With scroll_ off, the range, page and position all stay 0, so the bar is given nothing to
    // scroll.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if (scroll_) {
        info.nMax = std::max(0, count_ - 1);
        info.nPage = static_cast<UINT>(Visible());
        info.nPos = first_;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

bool Rows::Scroll(HWND hwnd, WORD code, int thumb) {
    if (!scroll_) return false;
    int first = first_;
    switch (code) {
        case SB_LINEUP: first -= 1; break;
        case SB_LINEDOWN: first += 1; break;
        case SB_PAGEUP: first -= Visible(); break;
        case SB_PAGEDOWN: first += Visible(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: first = thumb; break;
        case SB_TOP: first = 0; break;
        // count_ is beyond any valid first row; Show clamps it to the start of the last full page.
        case SB_BOTTOM: first = count_; break;
        default: return false;
    }
    int before = first_;
    Show(hwnd, first);
    // Compares with the position before the move, since Show may have clamped the request back to
    // it.
    return first_ != before;
}

void Rows::Reveal(HWND hwnd, int index) {
    if (!scroll_ || index < 0 || index >= count_) return;
    if (index < first_)
        Show(hwnd, index);
    else if (index >= first_ + Visible())
        Show(hwnd, index - Visible() + 1);
}

}  // namespace platform::controls
