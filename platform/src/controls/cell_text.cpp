/*
 * Draws one cell's text inset by 2 × DisplayScale on each side. Only the low two format bits
 * choose the alignment, so any other value draws at the left.
 */
#include "controls/cell_text.h"

#include <platform/display.h>
#include <platform/listview.h>

namespace platform::controls {

void DrawCellText(HDC dc, const RECT& cell, const std::wstring& text, int format) {
    int margin = 2 * DisplayScale();
    RECT inside{cell.left + margin, cell.top, cell.right - margin, cell.bottom};
    UINT align = (format & 0x3) == LVCFMT_RIGHT ? DT_RIGHT : (format & 0x3) == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    DrawTextW(dc, text.c_str(), -1, &inside, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace platform::controls
