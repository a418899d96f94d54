// Rows of one height listed down an area of a window (its client area, or what a header or a
// frame leaves of it), scrolled a row at a time by the window's own vertical bar when they do not
// all fit: what the list box, the list view and the file dialogs' list share. The window passes
// WM_VSCROLL on to Scroll and lays the rows out again (Arrange) when its size, its font or the
// number of rows changes.
#pragma once

#include <platform/gdi.h>

namespace platform::controls {

class Rows {
public:
    // The height of a row of text in `font` (null: the system font): the font's height and a
    // margin that leaves room for the stylus.
    static int HeightFor(HWND hwnd, HFONT font);
    // Fills `row` white, or black for a selected row, and sets the ink for the text on it: black,
    // white when selected, grey in a disabled window.
    static void PaintBackground(HWND hwnd, HDC dc, const RECT& row, bool selected);

    // Lists `count` rows of `height` over `area` (client coordinates). The first row shown stays
    // where it was as long as the last page is full. With `scroll` the window's bar shows when
    // the rows outgrow the area; without it there is no bar and the rows are shown from the
    // first, as many as fit. Repaints the window.
    void Arrange(HWND hwnd, const RECT& area, int height, int count, bool scroll);
    // WM_VSCROLL with its code and thumb position: the rows move; false when they stayed.
    bool Scroll(HWND hwnd, WORD code, int thumb);
    // Scrolls as little as brings row `index` into view.
    void Reveal(HWND hwnd, int index);
    // The next Arrange shows the rows from the first.
    void Rewind() { first_ = 0; }

    int First() const { return first_; }
    // The rows the area holds whole, at least one.
    int Visible() const;
    // The row at height `y` of the client area; -1 above or below the rows.
    int At(int y) const;
    // Where row `index` stands (it may lie outside the area).
    RECT RectOf(int index) const;
    const RECT& Area() const { return area_; }

private:
    void Show(HWND hwnd, int first);

    RECT area_{};
    int height_ = 1;
    int count_ = 0;
    int first_ = 0;
    bool scroll_ = true;
};

}  // namespace platform::controls
