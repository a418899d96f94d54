// TransactionListScreen: the transactions of the current account, or of all accounts, in one
// of four views: 1 "Detail" the register with its running balance, 2 "Payee" and 3 "Category"
// the one-line list, 5 "Templates" the templates in that list. A tab strip on top names the
// account (a tap picks another) and opens the "Views" menu; one below switches to the home
// screen and the category list; the header buttons are New, Edit, Delete, Duplicate, Info and
// Back. From here the user creates, edits, copies and deletes transactions and templates.
#pragma once

#include "screens/accounts/AccountRegisterGrid.h"
#include "screens/accounts/TabbedScreen.h"
#include "screens/accounts/TransactionListGrid.h"

// The views (the ids of the "Views" menu).
enum TransactionListView : int { kDetailView = 1, kPayeeView = 2, kCategoryView = 3, kTemplatesView = 5 };

// The activation code the transaction list screen received last.
extern DWORD g_TransactionListCode;

class TransactionListScreen : public TabbedScreen {
public:
    TransactionListScreen();
    ~TransactionListScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void Activate(bool active, int code) override;
    void OnShow(bool flag) override;

    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;

    // Sets up the filter of the grid the view uses (the current account, 0 and -1 meaning all
    // accounts; no templates, or the templates the activation code asks for) and returns it.
    TransactionGrid* ApplyView();
    int GetView() const { return view_; }

    // The entry actions, on the display state's current account and transaction.
    void NewIncome();
    void NewExpense();
    void NewTransfer();
    // A new income or expense, the entry screen deciding which (nothing calls it yet).
    void NewTransaction();
    void EditSelected(int view);
    void CopyAndEditSelected();
    void DeleteSelected();
    // The New menu at (x, y) of the screen.
    void ShowNewMenu(int x, int y);
    // A new entry on the entry screen of its kind, filled from a copy of the record and dated
    // today, going on in the record's recurrence; kept as a template when `asTemplate` (a
    // template's Duplicate), else a transaction (Duplicate, or a template picked to make one).
    void NewFromRecord(const TransactionRecord& record, bool asTemplate);

    AccountRegisterGrid* GetRegister() const { return register_; }
    TransactionListGrid* GetList() const { return list_; }

private:
    // The grid the view shows put into panel 0 and laid out again.
    void ShowGrid(TransactionGrid* grid);
    void UpdateAccountTab(bool redraw);
    void PickAccount();
    void TrackViewsMenu();
    bool HasAccount() const;
    // Screen 11 on a new, empty entry (code 4 income, 8 expense, 0 undecided) on the current account.
    void NewIncomeOrExpense(int code);

    int view_ = kDetailView;
    int savedView_ = kDetailView;
    AccountRegisterGrid* register_ = nullptr;
    TransactionListGrid* list_ = nullptr;
};
