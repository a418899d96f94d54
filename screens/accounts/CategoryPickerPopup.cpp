#include "screens/accounts/CategoryPickerPopup.h"

#include <context/DisplayState.h>

std::vector<int> CategoryPickerPopup::ColumnWidths(int width) const {
    const LONG s = LayoutScale();
    return {12 * s, width - 62 * s, 50 * s};
}

void CategoryPickerPopup::PrepareList() {
    // The grid's layout finds the preset category and scrolls it into view.
    list_->topRecord = 0;
    list_->Layout(false);
}
