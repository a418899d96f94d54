// A text in one cell of a row of columns, as the list view draws its rows and the header its
// titles.
#pragma once

#include <platform/gdi.h>

#include <string>

namespace platform::controls {

// Draws `text` on one line in `cell`, a small margin in from its sides, at the left, the right
// or the centre as `format` says (LVCFMT_ and HDF_ values alike); a text too long ends in "...".
void DrawCellText(HDC dc, const RECT& cell, const std::wstring& text, int format);

}  // namespace platform::controls
