/*
 * Gives the picker's icon, name and type columns their widths, and opens its list scrolled to the
 * top with no row selected.
 */
#include "screens/accounts/AccountPickerPopup.h"

#include <context/DisplayState.h>

std::vector<int> AccountPickerPopup::ColumnWidths(int width) const {
    const LONG s = LayoutScale();
    return {16 * s, width - 66 * s, 50 * s};
}

void AccountPickerPopup::PrepareList() {
    list_->topRecord = 0;
    list_->selectedRecord = -1;
    list_->Layout(false);
}
