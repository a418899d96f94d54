// CurrencyListGrid: the list of the currency list and currency replacement screens: every
// currency with its home mark ("Yes"/"No", never translated), code and full name. Selecting a
// row makes its currency the display state's current currency; a tap-and-hold offers New,
// Edit and Delete.
#pragma once

#include "screens/lists/ListGridSupport.h"

#include <framework/CeGridView.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class CurrencyListGrid : public CeGridView {
public:
    // The styles; frame window 3 of the screen manager as the scroll bar.
    CurrencyListGrid();

    void SetSelectedCurrency(DWORD id) { selectedCurrencyId_ = id; }
    DWORD GetSelectedCurrency() const { return selectedCurrencyId_; }

    // Back to the first row, the scroll bar placed (range 0 to the count), the rows filled.
    void Layout(bool repaint = false) override;
    void ResetCellRects() override;
    void FillRows() override;
    void StyleRow(int row) override;
    void OnSelectionChanged() override;
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;
    // New, Edit or Delete (Edit and Delete only over a cell, Delete not without offerDelete);
    // after a delete the selection is cleared and the list laid out again.
    bool OnContextMenu(WPARAM keyFlags, int x, int y, CeElement* element) override;

    // Cleared by the replacement screen: a delete there would push that screen onto itself.
    BYTE offerDelete = 1;

private:
    DWORD selectedCurrencyId_ = 0;
    CeTextStyle gridStyle_;
    CeTextStyle headerStyle_;
    ListRowStyles rowStyles_;
};
