// What the account screens' lists share: their scroll bar, borrowed from the screen manager and
// placed over the list's right edge, and the icon pictures of accounts and categories decoded
// from their stored bytes.
#pragma once

#include <framework/CeBitmap.h>

#include <platform/types.h>

class CeGridView;
class CeScrollBar;

// The screen manager's scroll bar of that frame-window index (3 to 9), or none.
CeScrollBar* BorrowedScrollBar(int frameIndex);

// Makes the bar a child of the grid's panel. When the list holds more records than a page
// (`count` > `page`) the bar covers the rightmost 14 units of the grid, full height, with the
// range 0 to `range`, the page and the position, and is shown; otherwise it is hidden.
void PlaceListScrollBar(CeGridView& grid, CeScrollBar* bar, int count, int page, int range, int position);

// `picture` := the icon decoded from its stored bytes through a device context of the
// background window; emptied when there are no bytes or they are no picture.
void LoadIconPicture(CeBitmap& picture, const BYTE* data, DWORD size);

// The display scale (1, or 2 on the doubled layout).
LONG LayoutScale();
