// Copying pixels between device contexts and bitmaps: BitBlt, StretchBlt, TransparentImage,
// and painting the selected brush with a raster operation: PatBlt.
#include "gdi/bitmap.h"
#include "gdi/device_context.h"
#include "gdi/raster.h"

#include <platform/errors.h>
#include <platform/gdi.h>

#include <algorithm>
#include <vector>

namespace platform::gdi {

namespace {

struct Source {
    PixelView view;
    // This is added to source logical coordinates to reach view coordinates.
    POINT origin;  // where the source's logical (0, 0) lies in `view`
};

// Copies the source rectangle (x, y, width, height; source logical coordinates) onto the
// destination rectangle, stretched or shrunk to the nearest pixel; with `key`, source pixels
// of that value are left out. Source pixels outside the source leave the destination alone.
void Blit(DeviceContext& destination, const RECT& to, Source source, const RECT& from,
          const Pixel* key) {
    const int dw = to.right - to.left, dh = to.bottom - to.top;
    const int sw = from.right - from.left, sh = from.bottom - from.top;
    if (dw == 0 || dh == 0) return;
    // Copying within one surface reads from a copy of the source rectangle, so that no source
    // pixel is overwritten before it is read.
    std::vector<Pixel> copy;
    // The two surfaces are the same when their views start at the same pixel.
    if (source.view.top == destination.View().top) {
        // The source rectangle is moved into view coordinates and clipped to the view.
        RECT area{from.left + source.origin.x, from.top + source.origin.y,
                  from.right + source.origin.x, from.bottom + source.origin.y};
        RECT whole{0, 0, source.view.width, source.view.height};
        // No overlap with the view means there is no source pixel to copy, so nothing is drawn.
        if (!IntersectRect(&area, &area, &whole)) return;
        const int width = area.right - area.left;
        copy.resize(static_cast<size_t>(width) * (area.bottom - area.top));
        for (LONG y = area.top; y < area.bottom; ++y)
            std::copy(source.view.Row(y) + area.left, source.view.Row(y) + area.right,
                      copy.begin() + (y - area.top) * width);
        source.view = PixelView{copy.data(), width, static_cast<int>(area.bottom - area.top), width};
        // Pixels outside the copy lay outside the source as well.
        source.origin = POINT{source.origin.x - area.left, source.origin.y - area.top};
    }
    std::vector<Pixel> row(static_cast<size_t>(dw));
    Raster raster(destination);
    for (int j = 0; j < dh; ++j) {
        // Each destination row samples the source row under its center: sy = from.top + (2j+1)·sh
        // / (2·dh). With sh 3 and dh 6, rows j = 0..5 read source rows 0,0,1,1,2,2. The 2LL keeps
        // the product in 64 bits.
        const int sy = from.top + static_cast<int>((2LL * j + 1) * sh / (2LL * dh)) + source.origin.y;
        // A row that falls outside the source leaves that destination row untouched.
        if (sy < 0 || sy >= source.view.height) continue;
        const Pixel* sourceRow = source.view.Row(sy);
        // Consecutive source pixels are collected into a run and handed to Put in one call; a
        // pixel outside the source ends the run.
        int runStart = -1;
        auto flush = [&](int end) {
            if (runStart >= 0) raster.Put(to.top + j, to.left + runStart, row.data() + runStart, end - runStart, key);
            runStart = -1;
        };
        for (int i = 0; i < dw; ++i) {
            const int sx = from.left + static_cast<int>((2LL * i + 1) * sw / (2LL * dw)) + source.origin.x;
            if (sx < 0 || sx >= source.view.width) {
                flush(i);
                continue;
            }
            row[i] = sourceRow[sx];
            if (runStart < 0) runStart = i;
        }
        // The run still open at the end of the row is written out.
        flush(dw);
    }
}

// `dc` as a source, or null (ERROR_INVALID_HANDLE).
bool SourceOf(HDC dc, Source& source) {
    auto context = FindDC(dc);
    if (!context) return false;
    source.view = context->View();
    source.origin = context->Origin();
    return true;
}

// SRCCOPY is the only raster operation the blits accept.
bool CheckRop(DWORD rop) {
    if (rop == SRCCOPY) return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    // With equal sizes, (2i+1)·w / (2w) works out to i, so every pixel is copied one for one.
    return StretchBlt(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
    auto destination = FindDC(dest);
    Source source;
    if (!destination || !SourceOf(src, source) || !CheckRop(rop)) return FALSE;
    // Negative sizes are refused. A zero destination width or height is accepted and draws
    // nothing.
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Blit(*destination, RECT{x, y, x + width, y + height}, source,
         RECT{srcX, srcY, srcX + srcWidth, srcY + srcHeight}, nullptr);
    return TRUE;
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE src, int srcX, int srcY,
                      int srcWidth, int srcHeight, COLORREF transparent) {
    auto destination = FindDC(dest);
    if (!destination) return FALSE;
    Source source;
    // A bitmap handle is tried first and read with its own origin at (0, 0). Any other handle must
    // be a device context.
    if (auto bitmap = FindObjectAs<Bitmap>(src)) {
        source.view = bitmap->View();
        source.origin = POINT{0, 0};
    } else if (!SourceOf(static_cast<HDC>(src), source)) {
        return FALSE;
    }
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Source pixels equal to this converted key are left out of the copy.
    const Pixel key = PixelOf(transparent);
    Blit(*destination, RECT{x, y, x + width, y + height}, source,
         RECT{srcX, srcY, srcX + srcWidth, srcY + srcHeight}, &key);
    return TRUE;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    (void)offset;  // only meaningful with a section, which is refused
    // `bits` is cleared first, so on failure the caller never holds an earlier pointer.
    if (bits) *bits = nullptr;
    // The context is optional, but one that is given must be valid.
    if (dc && !FindDC(dc)) return nullptr;
    const BITMAPINFOHEADER* header = info ? &info->bmiHeader : nullptr;
    // Only 32-bit uncompressed RGB pixels with no section are accepted. The lower bound on
    // biHeight keeps the negation below within range: -16384 is accepted as a top-down bitmap
    // 16384 rows high.
    if (!header || usage != DIB_RGB_COLORS || section || header->biBitCount != 32 ||
        header->biCompression != BI_RGB || header->biWidth <= 0 || header->biHeight == 0 ||
        header->biWidth > Bitmap::kMaxSide || header->biHeight > Bitmap::kMaxSide ||
        header->biHeight < -Bitmap::kMaxSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A positive height means bottom-up rows. For example, biHeight -100 gives a top-down bitmap
    // of height 100.
    const bool bottomUp = header->biHeight > 0;
    const int height = bottomUp ? header->biHeight : -header->biHeight;
    auto bitmap = std::make_shared<Bitmap>(header->biWidth, height, true, bottomUp);
    // The caller writes straight into the pixel memory, starting with its first row in memory.
    if (bits) *bits = bitmap->Bits();
    return static_cast<HBITMAP>(AddObject(std::move(bitmap)));
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    auto context = FindDC(dc);
    if (!context) return FALSE;
    const Brush& brush = *context->Current().brush;
    // Negative sizes are normalized: x 10 with width -4 gives left 6 and right 10.
    const RECT rect{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
    Raster raster(*context);
    switch (rop) {
        case PATCOPY: raster.FillBrush(rect, brush); return TRUE;
        case PATINVERT:
            // A hollow brush leaves PATINVERT with nothing to do.
            if (brush.IsHollow()) return TRUE;
            // Each pixel is XORed with the brush pixel at its position.
            raster.Change(rect, [&](Pixel& pixel, int px, int py) { pixel ^= brush.PixelAt(px, py); });
            return TRUE;
        // XOR with 0xFFFFFF inverts all 24 colour bits of each pixel.
        case DSTINVERT: raster.Change(rect, [](Pixel& pixel, int, int) { pixel ^= 0xFFFFFF; }); return TRUE;
        case BLACKNESS: raster.Fill(rect, 0); return TRUE;
        case WHITENESS: raster.Fill(rect, 0xFFFFFF); return TRUE;
        // Any other raster operation is refused without drawing.
        default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
}
