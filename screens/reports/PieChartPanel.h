// PieChartPanel: the pie of the pie chart screen. Point i is slice i (ChartPanel): its value is
// child i's numeric value, its colour the text colour of child i's point style.
#pragma once

#include "screens/reports/ChartPanel.h"

class PieChartPanel : public ChartPanel {
public:
    PieChartPanel();
    ~PieChartPanel() override;

    // Without a slice to draw (no point, or values summing to 0) the element shows "Current";
    // otherwise the element without text, then the pie over it.
    void Draw(HDC dc, int state) override;
};
