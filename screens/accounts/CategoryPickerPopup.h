// CategoryPickerPopup: the category picker (screen 25), the category list in a modal pop-up
// next to the field being filled. The entry screen sets the kinds it lists from its activation
// (income, expense or all) and the category to preselect, runs it and reads the chosen
// category after a result of 0 or more.
#pragma once

#include "screens/lists/CategoryListGrid.h"
#include "screens/lists/PickerPopups.h"

class CategoryPickerPopup : public PickerPopup {
public:
    CategoryPickerPopup() : PickerPopup(3) {}
    CategoryListGrid* Grid() const { return static_cast<CategoryListGrid*>(list_); }
    // 0 all categories, 4 income, 8 expense.
    void SetTypeFilter(DWORD value) { Grid()->SetTypeFilter(value); }

protected:
    CeGridView* MakeList() override { return new CategoryListGrid; }
    // Icon, name and type.
    std::vector<int> ColumnWidths(int width) const override;
    void PrepareList() override;
};
