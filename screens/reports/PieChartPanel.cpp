#include "screens/reports/PieChartPanel.h"

#include <context/LanguageTable.h>
#include <context/StringIds.h>

PieChartPanel::PieChartPanel() = default;

PieChartPanel::~PieChartPanel() = default;

void PieChartPanel::Draw(HDC dc, int state) {
    if (!visible) return;
    // The points are no elements to draw: only the element itself is.
    if (!HasSlices()) {
        text = LoadLocalizedString(kTextChartCurrent);
        CeElement::Draw(dc, state);
        return;
    }
    text.Empty();
    CeElement::Draw(dc, state);
    DrawPie(dc);
}
