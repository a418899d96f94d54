// What the lists of the account and list screens share: their scroll bar, borrowed from the
// screen manager and placed over the list's right edge, the set-up of a list grid, placing an
// element into a borrowed panel, and the icon pictures of accounts and categories decoded from
// their stored bytes.
#pragma once

#include <framework/CeBitmap.h>
#include <framework/CeTextStyle.h>

#include <vector>

#include <platform/types.h>

class CeElement;
class CeElementPanel;
class CeGridView;
class CeScrollBar;

// The screen manager's scroll bar of that frame-window index (3 to 9), or none.
CeScrollBar* BorrowedScrollBar(int frameIndex);

// Makes the bar a child of the grid's panel. When the list holds more records than a page
// (`count` > `page`) the bar covers the rightmost 14 units of the grid, full height, with the
// range 0 to `range`, the page and the position, and is shown; otherwise it is hidden.
void PlaceListScrollBar(CeGridView& grid, CeScrollBar* bar, int count, int page, int range, int position);

// Hides the grid's scroll bar when it has one.
void HideListScrollBar(CeGridView& grid);

// `picture` := the icon decoded from its stored bytes through a device context of the
// background window; emptied when there are no bytes or they are no picture.
void LoadIconPicture(CeBitmap& picture, const BYTE* data, DWORD size);

// A list of `visibleRows` 12-unit rows (a 15-unit header row) as wide as the work area less
// 8 units: its bounds, frame and text rectangle (1 unit inside), then its table: `columns`
// columns of those widths (pixels), `recordRows` rows per record, one header row and
// `footerRows` footer rows.
void SetUpListGrid(CeGridView& grid, int visibleRows, int columns, int recordRows, int footerRows,
                   const std::vector<LONG>& widths);

// Derives styles[id] from styles[from] (or keeps it, for `from` outside the array) with the
// fill and background colour, text colour, alignment and shape given.
void DeriveStyle(CeTextStyle* styles, int count, int id, int from, COLORREF fill, COLORREF text, LONG alignment,
                 LONG shape);

// Empties the panel and puts the element into it at (x, y) with the element's size, hidden,
// after `after` in z-order (the background window when none); nothing without a panel.
void PlaceInPanel(CeElementPanel* panel, CeElement& element, int x, int y, HWND after = nullptr);

