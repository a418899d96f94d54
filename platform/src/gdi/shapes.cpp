// Filled and outlined shapes: FillRect, Rectangle, RoundRect, Ellipse and Polygon.
//
// Pixel rules: a shape's box covers the pixels from (left, top) up to, not including,
// (right, bottom); the pen's outline lies inside the box, the brush fills what the outline
// encloses. With the null pen the filled shape is one pixel narrower and lower, as on the
// device. Nothing is anti-aliased.
#include "gdi/device_context.h"
#include "gdi/raster.h"
#include "gdi/stroke.h"

#include <platform/errors.h>
#include <platform/gdi.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::gdi {

namespace {

struct Span {
    int left;   // first pixel
    int right;  // one past the last pixel; the span is empty when right <= left
};

// The pixels of a rectangle with rounded corners, row by row from box.top: each corner is a
// quarter of an ellipse cornerWidth wide and cornerHeight high (0 for square corners; the full
// box size for an ellipse). A pixel belongs to the shape when its centre lies inside.
// Built for the upper left quarter and mirrored, so every shape is exactly symmetric.
std::vector<Span> RoundedRows(const RECT& box, int cornerWidth, int cornerHeight) {
    const int height = box.bottom - box.top;
    std::vector<Span> rows(std::max(height, 0));
    const double rx = std::min<int>(cornerWidth, box.right - box.left) / 2.0;
    const double ry = std::min<int>(cornerHeight, height) / 2.0;
    for (int k = 0; k < (height + 1) / 2; ++k) {
        int left = box.left;
        const double dy = ry - (k + 0.5);  // distance of the row's centre above the corner's centre
        if (rx > 0 && dy > 0) {
            const double inset = rx - rx * std::sqrt(1.0 - (dy / ry) * (dy / ry));
            left = static_cast<int>(std::ceil(box.left + inset - 0.5));
        }
        Span span{left, box.left + box.right - left};
        rows[k] = span;
        rows[height - 1 - k] = span;
    }
    return rows;
}

// Paints a box shape with the selected pen (outline of the pen's width inside the box) and
// brush (everything inside the outline).
void PaintBoxShape(DeviceContext& dc, RECT box, int cornerWidth, int cornerHeight) {
    const Pen& pen = *dc.Current().pen;
    const Brush& brush = *dc.Current().brush;
    Raster raster(dc);
    if (pen.IsNull()) {
        if (brush.IsHollow()) return;
        box.right -= 1;
        box.bottom -= 1;
        std::vector<Span> rows = RoundedRows(box, cornerWidth, cornerHeight);
        for (size_t i = 0; i < rows.size(); ++i)
            raster.FillBrush(RECT{rows[i].left, box.top + static_cast<LONG>(i), rows[i].right,
                                  box.top + static_cast<LONG>(i) + 1},
                             brush);
        return;
    }
    const int w = pen.Width();
    const Pixel stroke = PixelOf(pen.Color());
    const RECT inner{box.left + w, box.top + w, box.right - w, box.bottom - w};
    std::vector<Span> outerRows = RoundedRows(box, cornerWidth, cornerHeight);
    std::vector<Span> innerRows;
    if (inner.right > inner.left && inner.bottom > inner.top)
        innerRows = RoundedRows(inner, std::max(cornerWidth - 2 * w, 0), std::max(cornerHeight - 2 * w, 0));
    for (size_t i = 0; i < outerRows.size(); ++i) {
        const int y = box.top + static_cast<int>(i);
        const Span outer = outerRows[i];
        const int k = y - inner.top;
        const bool hasInner = k >= 0 && k < static_cast<int>(innerRows.size()) &&
                              innerRows[k].right > innerRows[k].left;
        if (!hasInner) {
            raster.FillSpan(y, outer.left, outer.right, stroke);
            continue;
        }
        const Span in = innerRows[k];
        raster.FillSpan(y, outer.left, in.left, stroke);
        raster.FillBrush(RECT{in.left, y, in.right, y + 1}, brush);
        raster.FillSpan(y, in.right, outer.right, stroke);
    }
}

// Even-odd fill of a polygon. Pixel (x, y) is inside when the point (x, y) is, with the
// platform's rule for points on an edge: a left or top edge is inside, a right or bottom edge
// outside. So the polygon of a rectangle fills exactly what FillRect fills, its outline
// (drawn through the same points) meets the fill without a gap, and polygons that share an
// edge neither overlap nor leave a gap.
void FillPolygon(Raster& raster, const POINT* points, int count, const Brush& brush) {
    LONG top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    std::vector<double> crossings;
    for (LONG y = top; y < bottom; ++y) {
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            POINT a = points[i], b = points[(i + 1) % count];
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            if (y < a.y || y >= b.y) continue;
            crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            int x0 = static_cast<int>(std::ceil(crossings[i]));
            int x1 = static_cast<int>(std::ceil(crossings[i + 1]));
            raster.FillBrush(RECT{x0, y, x1, y + 1}, brush);
        }
    }
}

RECT Normalized(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    auto context = FindDC(dc);
    auto fill = FindObjectAs<Brush>(brush);
    if (!context || !fill || !rect) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Raster(*context).FillBrush(*rect, *fill);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    auto context = FindDC(dc);
    if (!context) return FALSE;
    PaintBoxShape(*context, Normalized(left, top, right, bottom), 0, 0);
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
    auto context = FindDC(dc);
    if (!context) return FALSE;
    PaintBoxShape(*context, Normalized(left, top, right, bottom), std::abs(width), std::abs(height));
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    auto context = FindDC(dc);
    if (!context) return FALSE;
    RECT box = Normalized(left, top, right, bottom);
    PaintBoxShape(*context, box, box.right - box.left, box.bottom - box.top);
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    auto context = FindDC(dc);
    if (!context) return FALSE;
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Raster raster(*context);
    FillPolygon(raster, points, count, *context->Current().brush);
    for (int i = 0; i < count; ++i)
        StrokeLine(raster, *context->Current().pen, points[i], points[(i + 1) % count]);
    return TRUE;
}
