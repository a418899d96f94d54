// CurrencyPickerGrid: the list of the currency picker pop-up: every currency as full name and
// code. It keeps the chosen currency's object id, scrolls it into view when laid out, ends the
// pop-up on a second tap, and offers New, Edit and Delete of currencies on a tap-and-hold.
#pragma once

#include "screens/lists/ListGridSupport.h"

#include <framework/CeGridView.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class CurrencyPickerGrid : public CeGridView {
public:
    // The styles; frame window 6 of the screen manager as the scroll bar.
    CurrencyPickerGrid();

    void SetSelectedCurrency(DWORD id) { selectedCurrencyId_ = id; }
    DWORD GetSelectedCurrency() const { return selectedCurrencyId_; }
    // Selects the currency of that object id and scrolls it to the last visible row when it
    // lies below the first page (it becomes the display state's current currency); an id not
    // in the table leaves no row selected, the list at its top and the stored id as it was.
    void SelectCurrencyById(DWORD id);

    // Selects the stored currency, places the scroll bar (range 0 to count - 1) and fills.
    void Layout(bool repaint = false) override;
    // Header texts "Name" and "Code" when the grid has a header row; the grid listens to itself.
    void ResetCellRects() override;
    void FillRows() override;
    void StyleRow(int row) override;
    // The selected row's currency becomes the stored id.
    void OnSelectionChanged() override;
    // A second tap ends a running pop-up with the selected record index.
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;
    // Ends the picker by the program, then New, Edit or Delete (Edit and Delete only over a cell).
    bool OnContextMenu(WPARAM keyFlags, int x, int y, CeElement* element) override;

private:
    DWORD selectedCurrencyId_ = 0;
    CeTextStyle gridStyle_;
    CeTextStyle headerStyle_;
    ListRowStyles nameStyles_;
    ListRowStyles codeStyles_;
};
