// Image lists: a row of images of one size kept together (a toolbar's buttons, a list's icons),
// added from bitmaps cut into tiles and drawn one at a time.
#pragma once

#include <platform/types.h>

// ImageList_Create flags: ILC_MASK keeps a transparent colour of each added bitmap; colour
// depths are the screen's whatever is asked.
#define ILC_COLOR 0x0000
#define ILC_MASK 0x0001
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

// ImageList_Draw styles: both draw the image with its transparent pixels left out.
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001

// An empty list of images width × height pixels; `initial` and `grow` are room hints. NULL
// (ERROR_INVALID_PARAMETER) for a size of 0 or less. Destroy it with ImageList_Destroy.
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
// Frees the list; FALSE for a handle that is none.
BOOL ImageList_Destroy(HIMAGELIST list);
// Cuts the bitmap into tiles of the list's width from its left edge (a part narrower than a
// tile is left out; rows below the list's height too) and appends them. In a list made with
// ILC_MASK, pixels of the colour `mask` become transparent. The bitmap stays the caller's.
// Returns the index of the first image added; -1 when none was (no whole tile, or a handle
// that is no list or no bitmap).
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
// The number of images; 0 for a handle that is none.
int ImageList_GetImageCount(HIMAGELIST list);
// The images' size; FALSE for a handle that is none.
BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
// Draws image `index` with its top-left corner at (x, y) of the context. FALSE for an index out
// of range or a handle that is none.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
