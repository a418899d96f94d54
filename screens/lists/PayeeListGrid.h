// PayeeListGrid: the one-column list of payee names in the payee picker pop-up, in the payee
// table's order. It keeps the chosen payee's object id, scrolls it into view when laid out,
// ends the pop-up on a second tap, and deletes a payee from its tap-and-hold menu (the
// transactions keep the name they carry).
#pragma once

#include "screens/lists/ListGridSupport.h"

#include <framework/CeGridView.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class PayeeListGrid : public CeGridView {
public:
    // The styles; frame window 8 of the screen manager as the scroll bar.
    PayeeListGrid();

    void SetSelectedPayee(DWORD id) { selectedPayeeId_ = id; }
    DWORD GetSelectedPayee() const { return selectedPayeeId_; }
    // Selects the payee of that object id and scrolls it to the last visible row when it lies
    // below the first page; an unknown id leaves no row selected and the list at its top.
    void SelectPayeeById(DWORD id);

    // Selects the stored payee, places the scroll bar (one step per top record: range 0 to
    // count - visible, page 1) and fills.
    void Layout(bool repaint = false) override;
    void ResetCellRects() override;
    void FillRows() override;
    void StyleRow(int row) override;
    // The selected row's payee (0 for none) becomes the stored id.
    void OnSelectionChanged() override;
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;
    // Ends the picker by the program, then offers Delete (only over a cell); a confirmed delete
    // removes the payee record, reloads the payees and clears the stored id. A failed delete is
    // reported.
    bool OnContextMenu(WPARAM keyFlags, int x, int y, CeElement* element) override;

private:
    DWORD selectedPayeeId_ = 0;
    CeTextStyle gridStyle_;
    CeTextStyle headerStyle_;
    ListRowStyles rowStyles_;
};
