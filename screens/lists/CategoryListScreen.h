// CategoryListScreen (screen 4, "Category List"): the categories in tree order, restricted to
// income or expense through the "Types" menu of its title bar, with New, Edit, Delete, Pie
// Graph, Info and Back buttons and a tab strip to the home screen and the transaction list.
// Its four operations are free: the New menu, the entry form and the category lists' hold
// menus call them too.
#pragma once

#include "screens/lists/CategoryListGrid.h"

#include <app/HeaderButtonBar.h>

#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class CategoryListScreen : public CeScreen, public CeInputTarget {
public:
    CategoryListScreen() = default;
    ~CategoryListScreen() override;

    // A new category: current category 0, kind 'I'; the editor pushed with code 1.
    static void NewCategory();
    // The same with code 2: the entry form put the typed name and its kind into the display
    // state first.
    static void NewCategoryFromEntry();
    // Opens the editor on the category (with the listed kind for its parent list), or says
    // that none is selected.
    static void EditCategory(WORD kindLetter, DWORD id);
    // Deletes a category that nothing names after a question; one that has sub-categories is
    // refused; one that transactions, split rows or budget rows name goes to the replacement
    // screen. True only when the category was deleted here.
    static bool DeleteCategory(DWORD id);

    void CreateControls() override;
    void Layout() override {}
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    CategoryListGrid* Grid() const { return grid_; }
    HeaderButtonBar* Buttons() const { return buttons_; }
    CeCompositeElement* TitleBar() const { return title_; }
    WORD GetListedKind() const { return listedKind_; }

private:
    void OnTypesMenu();
    void OnButton(int button);

    CeCompositeElement* title_ = nullptr;
    CategoryListGrid* grid_ = nullptr;
    HeaderButtonBar* buttons_ = nullptr;
    CeCompositeElement* tabs_ = nullptr;
    WORD listedKind_ = 'A';
    int pressedTitleItem_ = -1;
    int pressedButton_ = -1;
    CeTextStyle titleText_;
    CeTextStyle boldText_;
    CeTextStyle rightText_;
    CeTextStyle stripStyle_;
};
