/*
 * Draws charts from data held in child elements: SetPointCount sizes the children and gives each
 * its own style, whose text colour is the point's colour. SetBounds records the extents, the radii
 * and the values' minimum, maximum and sum. DrawPie depends on that sum and those radii, so
 * SetBounds must run after the values change and before drawing. Each pie polygon is built in the
 * shared points_ buffer through AddPoint and filled by FillPoints.
 */
#include "screens/reports/ChartPanel.h"

#include <platform/gdi.h>

#include <algorithm>
#include <cmath>
#include <numbers>

ChartPanel::ChartPanel() = default;

ChartPanel::~ChartPanel() = default;

// Growing rebuilds the styles. Because assign may move the style array, every child made so far is
// made reachable and re-pointed before the used count drops back to n.
void ChartPanel::SetPointCount(int n) {
    if (n > pointsMade_) {
        pointsMade_ = n;
        SetChildCount(n);
        pointStyles_.assign(static_cast<size_t>(n), CeTextStyle());
    }
    SetUsedChildCount(pointsMade_);
    for (int i = 0; i < pointsMade_; ++i) GetChild(i)->style = &pointStyles_[static_cast<size_t>(i)];
    SetUsedChildCount(n);
}

void ChartPanel::SetBounds(const CeRect& rect) {
    extents = rect;
    radiusX = rect.Width() / 2;
    radiusY = rect.Height() / 2 - rimDepth;
    if (GetChildCount() < 1) return;
    minimum = maximum = sum = GetChild(0)->value;
    for (int i = 1; i < GetChildCount(); ++i) {
        const double v = GetChild(i)->value;
        sum += v;
        maximum = std::max(maximum, v);
        minimum = std::min(minimum, v);
    }
}

void ChartPanel::Draw3DBox(HDC dc, const CeRect& r) {
    const LONG d = r.Width() * 7 / 10;
    const POINT front[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    const POINT top[4] = {{r.left, r.top}, {r.right, r.top}, {r.right + d, r.top - d}, {r.left + d, r.top - d}};
    const POINT side[4] = {{r.right, r.top}, {r.right + d, r.top - d}, {r.right + d, r.bottom - d}, {r.right, r.bottom}};
    Polygon(dc, front, 4);
    Polygon(dc, top, 4);
    Polygon(dc, side, 4);
}

bool ChartPanel::HasSlices() const { return GetChildCount() >= 1 && sum != 0.0 && std::isfinite(sum); }

void ChartPanel::AddPoint(LONG x, LONG y) {
    if (pointCount_ < kPointCapacity) points_[pointCount_++] = POINT{x, y};
}

void ChartPanel::FillPoints(HDC dc, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ previous = SelectObject(dc, brush);
    Polygon(dc, points_, pointCount_);
    // The previous object is selected back before DeleteObject, since a brush still selected into
    // a device context should not be deleted.
    SelectObject(dc, previous);
    DeleteObject(brush);
}

void ChartPanel::DrawPie(HDC dc) {
    if (!HasSlices() || radiusX <= 0 || radiusY <= 0) return;
    const int saved = SaveDC(dc);
    const double pi = std::numbers::pi;
    const double a = radiusX, ratio = static_cast<double>(radiusY) / a;
    const LONG cx = extents.left + radiusX, cy = extents.top + radiusY;
    // The arc step is 3 degrees, so a full circle gives 120 arc points plus the centre and the end
    // point, well inside the 250-point buffer.
    const double step = pi / 60;
    // The point at angle theta on the ellipse's upper face (upper half for theta below pi) or,
    // with `lower`, on its lower half.
    auto at = [&](double theta, bool lower) {
        const double x = a * std::cos(theta);
        double y = ratio * std::sqrt(std::max(0.0, a * a - x * x));
        if (!lower && theta < pi) y = -y;
        return POINT{cx + static_cast<LONG>(x), cy + static_cast<LONG>(y)};
    };
    // The angle of each slice; a slice of no size (or against the sum's sign) has none.
    std::vector<double> angles(static_cast<size_t>(GetChildCount()));
    // For values 1 and 3 (sum 4) the angles are pi/2 and 3pi/2; a value whose sign differs from
    // the sum's is clamped to 0.
    for (int i = 0; i < GetChildCount(); ++i) angles[i] = std::max(0.0, 2 * pi * GetChild(i)->value / sum);

    // Top faces: one polygon per slice from the centre along the arc.
    double end = 0.0, theta = 0.0;
    for (int i = 0; i < GetChildCount(); ++i) {
        end += angles[i];
        if (angles[i] <= 0.0) continue;
        pointCount_ = 0;
        AddPoint(cx, cy);
        do {
            const POINT p = at(theta, false);
            AddPoint(p.x, p.y);
            theta += step;
        } while (theta <= end);
        theta = end;
        const POINT last = at(end, false);
        AddPoint(last.x, last.y);
        const CeElement* child = GetChild(i);
        if (pointCount_ >= 3 && child->style) FillPoints(dc, child->style->textColor);
    }

    // Side band: along the lower half, from 9 o'clock on, each slice's part of it moved down by
    // the rim depth and back.
    double start = 0.0;
    int first = 0;
    // Skips the slices that end before pi; start ends as the angle where slice `first` begins.
    // With angles pi/2 and 3pi/2, first is 1 and start is pi/2.
    for (; first < GetChildCount(); ++first) {
        if (start + angles[first] >= pi) break;
        start += angles[first];
    }
    theta = pi;
    constexpr int kHalf = kPointCapacity / 2;
    for (int i = first; i < GetChildCount(); ++i) {
        end = start + angles[i];
        start = end;
        // theta starts at pi, so a slice ending before pi (wholly on the upper half) is skipped,
        // and one straddling pi is drawn from pi on.
        if (angles[i] <= 0.0 || theta > end) continue;
        pointCount_ = 0;
        POINT arc[kHalf];
        int n = 0;
        auto add = [&](double angle) {
            if (n < kHalf) arc[n++] = at(angle, true);
        };
        do {
            add(theta);
            theta += step;
        } while (theta <= end);
        theta = end;
        add(end);
        for (int k = 0; k < n; ++k) AddPoint(arc[k].x, arc[k].y);
        // The arc is added again in reverse with each point lowered by the rim depth, which closes
        // a band between the two curves. The arc holds at most 125 points, so both passes fit the
        // buffer.
        for (int k = n - 1; k >= 0; --k) AddPoint(arc[k].x, arc[k].y + rimDepth);
        const CeElement* child = GetChild(i);
        if (child->style) FillPoints(dc, child->style->textColor);
    }
    RestoreDC(dc, saved);
}
