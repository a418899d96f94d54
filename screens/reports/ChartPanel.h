// ChartPanel: the base of the chart elements. A composite element whose children carry the data
// points: child i holds point i's value in its numeric value and point i's colour as the text
// colour of its own point style. It keeps the drawing extents, the minimum, maximum and sum of
// the point values, a bounded buffer of polygon points, and draws 3D boxes (bars) and a 3D pie.
#pragma once

#include <framework/CeCompositeElement.h>
#include <framework/CeRect.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

#include <vector>

class ChartPanel : public CeCompositeElement {
public:
    ChartPanel();
    ~ChartPanel() override;

    // Makes n points in use. Raising past the points made so far makes n fresh points (children
    // and styles); otherwise the points keep their values and styles.
    void SetPointCount(int n);
    // Extents := rect; the pie's radii from it (half the width; half the height less the rim);
    // minimum, maximum and sum of the values of the points in use.
    void SetBounds(const CeRect& rect);
    // A bar in the selected brush and pen: front, top and side faces, the depth 7/10 of the
    // width, going up and right.
    void Draw3DBox(HDC dc, const CeRect& rect);
    // The points as slices of a flat-topped pie with a side band of the rim depth, counter-
    // clockwise from 3 o'clock, each in its point's colour. Slices of no size are skipped;
    // nothing is drawn when the values sum to 0.
    void DrawPie(HDC dc);

    // Whether the points in use make a pie: at least one, and a sum that is not 0.
    bool HasSlices() const;

    CeRect extents;
    int rimDepth = 8;
    int barWidth = 7;
    int radiusX = 0;
    int radiusY = 0;
    double maximum = 0.0;
    double minimum = 0.0;
    double sum = 0.0;

protected:
    static constexpr int kPointCapacity = 250;
    // Appends a point unless the buffer is full.
    void AddPoint(LONG x, LONG y);
    // Fills the buffered polygon in `colour` with the selected pen.
    void FillPoints(HDC dc, COLORREF colour);

    POINT points_[kPointCapacity] = {};
    int pointCount_ = 0;

private:
    int pointsMade_ = 0;
    std::vector<CeTextStyle> pointStyles_;
};
