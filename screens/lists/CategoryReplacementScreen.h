// CategoryReplacementScreen (screen 7, "Category Deletion Replacement"): finishes the deletion
// of a category that transactions, split rows or budget rows still name. The list offers the
// categories of the same type; the one picked takes every reference over and the category is
// deleted. The category is held by object id and looked up at each use, so a reload of the
// table while the screen is shown leaves nothing dangling.
#pragma once

#include "screens/lists/CategoryListGrid.h"
#include "screens/lists/ReplacementScreen.h"

class CategoryReplacementScreen : public ReplacementScreen {
public:
    CategoryReplacementScreen();

    void SetCategoryToDelete(DWORD id) { SetRecordToReplace(id); }
    CategoryListGrid* Grid() const { return static_cast<CategoryListGrid*>(grid_); }

    // The base's activation; entered, the list shows the kind of the category to delete.
    void Activate(bool active, int code) override;

protected:
    CeGridView* MakeGrid() override { return new CategoryListGrid; }
    std::vector<int> ColumnWidths() const override;
    DWORD SelectedId() const override { return Grid()->GetSelectedCategory(); }
    void ClearSelection() override { Grid()->SetSelectedCategory(0); }
    bool Replace(DWORD oldId, DWORD newId) override;
    void MakeCurrent(DWORD id) override;
};
