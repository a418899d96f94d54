// Pictures at the screen's resolution: a bitmap resource's own resolution, bitmaps of tiles
// stretched to another size, image lists that follow the screen, and icons redrawn as a colour
// bitmap and a mask.
#pragma once

#include <platform/types.h>

// A bitmap's pixels per metre, counted as at least 3780, in dots per inch:
// (value × 100 + 1968) / 3937, so 96 for a bitmap that gives none.
int PixelsPerMetreToDpi(LONG pixelsPerMetre);
// The horizontal resolution of the module's RT_BITMAP resource in dots per inch, as above; 0
// when there is no such bitmap.
int GetBitmapResolution(HINSTANCE instance, LPCWSTR name);

// A new bitmap of the source's tiles (tileWidth wide, the source's height, from its left edge)
// each stretched (StretchBlt) to newWidth × newHeight; a size of 0 follows the other one, keeping
// the tile's aspect ratio. The caller deletes it. NULL for a source that is no bitmap, a tile
// width of 0 or less or one wider than the source, both new sizes 0, or a source selected into
// a device context.
HBITMAP StretchBitmapTiles(HBITMAP source, int tileWidth, int newWidth, int newHeight);

// An image list of the module's bitmap resource cut into images `imageWidth` wide (its height
// high), with `mask` as the transparent colour. A bitmap whose resolution differs from the
// screen's is stretched first by screen / bitmap dots per inch, so its images keep their size
// on the screen. The caller destroys the list; NULL when the bitmap cannot be loaded or gives
// no image.
HIMAGELIST LoadScaledImageList(HINSTANCE instance, LPCWSTR name, int imageWidth, COLORREF mask);

// Draws the icon, stretched to width × height, into a new colour bitmap (its colours on black)
// and a new mask (black where the icon covers, white where it is transparent). The caller
// deletes both. False, with nothing made, for an icon that is none or a size of 0 or less.
bool RedrawIcon(HICON icon, int width, int height, HBITMAP* color, HBITMAP* mask);
