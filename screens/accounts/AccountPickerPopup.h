// AccountPickerPopup: the account picker (screen 24), an AccountPickerGrid in a modal pop-up
// next to the field being filled. A caller sets whether the all-accounts entry is offered and
// the account to preselect, runs it and reads the chosen account after a result of 0 or more.
#pragma once

#include "screens/accounts/AccountPickerGrid.h"
#include "screens/lists/PickerPopups.h"

class AccountPickerPopup : public PickerPopup {
public:
    AccountPickerPopup() : PickerPopup(0) {}
    AccountPickerGrid* Grid() const { return static_cast<AccountPickerGrid*>(list_); }
    void SetIncludeAllAccounts(bool include) { Grid()->SetIncludeAll(include); }
    void SetSelectedAccount(DWORD id) { Grid()->SetSelectedAccount(id); }
    DWORD GetSelectedAccount() const { return Grid()->GetSelectedAccount(); }

protected:
    CeGridView* MakeList() override { return new AccountPickerGrid; }
    // Icon, name and type.
    std::vector<int> ColumnWidths(int width) const override;
    void PrepareList() override;
};
