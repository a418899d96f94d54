// CategoryEditScreen (screen 6): creates or changes a category: the title strip, the
// CategoryEditForm and, below it, a CategoryListGrid in which a sub-category's parent is chosen.
// Which category, and the kind its list shows, come from the display state; code 2 means the
// entry form asked for a new category of the name it was given. Saving goes back, to an
// editing screen with code 0x8000 so that it keeps what the user typed there.
#pragma once

#include "screens/lists/CategoryEditForm.h"
#include "screens/lists/CategoryListGrid.h"
#include "screens/lists/FormGridScreen.h"

#include <platform/types.h>

class CategoryEditScreen : public FormGridScreen {
public:
    CategoryEditScreen() : FormGridScreen(33012, 9, 10) {}

    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnCancel() override;
    void OnClose() override;
    void OnCommand32836() override;
    void OnNew() override;
    void OnSave() override;
    // The "Clear" button: removes the icon after a question.
    void OnFrameButton() override;

    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;

    // "Category Edit" for a stored category, "New Category" otherwise.
    void SetTitle();

    CategoryEditForm* Form() const { return static_cast<CategoryEditForm*>(form_); }
    CategoryListGrid* Grid() const { return static_cast<CategoryListGrid*>(grid_); }

protected:
    CeCompositeElement* MakeForm() override { return new CategoryEditForm; }
    CeGridView* MakeGrid() override { return new CategoryListGrid; }

private:
    void OnTypeMenu();
    void OnIconTap();

    DWORD editedId_ = 0;
    WORD kindLetter_ = 'A';
    int nameTap_ = 0;
    BYTE modified_ = 0;
    BYTE fromEntry_ = 0;
};
