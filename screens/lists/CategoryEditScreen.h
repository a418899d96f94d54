// CategoryEditScreen (screen 6): creates or changes a category: the title strip, the
// CategoryEditForm and, below it, a CategoryListGrid in which a sub-category's parent is chosen.
// Which category, and the kind its list shows, come from the display state; code 2 means the
// entry form asked for a new category of the name it was given. Saving goes back, to an
// editing screen with code 0x8000 so that it keeps what the user typed there.
#pragma once

#include "screens/lists/CategoryEditForm.h"
#include "screens/lists/CategoryListGrid.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class CategoryEditScreen : public CeScreen, public CeInputTarget {
public:
    CategoryEditScreen() = default;
    ~CategoryEditScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnOk() override { OnSave(); }
    void OnCancel() override;
    void OnClose() override;
    void OnCommand32836() override;
    void OnNew() override;
    void OnSave() override;
    // The "Clear" button: removes the icon after a question.
    void OnFrameButton() override;

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    // "Category Edit" for a stored category, "New Category" otherwise.
    void SetTitle();

    CategoryEditForm* Form() const { return form_; }
    CategoryListGrid* Grid() const { return grid_; }

private:
    void OnTypeMenu();
    void OnIconTap();

    CeCompositeElement* title_ = nullptr;
    CategoryEditForm* form_ = nullptr;
    CategoryListGrid* grid_ = nullptr;
    DWORD editedId_ = 0;
    WORD kindLetter_ = 'A';
    int nameTap_ = 0;
    BYTE modified_ = 0;
    int pressedChild_ = -1;
    BYTE fromEntry_ = 0;
    BYTE fullLoad_ = 1;
    CeTextStyle titleText_;
    CeTextStyle stripStyle_;
    CeTextStyle boxStyle_;
};
