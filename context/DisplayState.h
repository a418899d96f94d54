// DisplayState: what the screens share about what the user is looking at: the display scale,
// the reporting period of the totals and the current selection in each list. The one object is
// g_DisplayState; the screens read and write its fields directly. The setters of the current
// account and category also enable or gray the items of the shared popup menus that act on
// them, once the screen manager has named those menus (SetSelectionMenus).
#pragma once

#include <foundation/CeString.h>

#include <platform/types.h>

class DisplayState {
public:
    // Every field 0 (the category name empty).
    DisplayState();

    // Period start 0, period end the first hour of tomorrow, current transaction 0, category
    // kind 'A', account order 2 (by group), current account -1 (none), display scale 1 or 2
    // (IsVga), current category 0; the other fields keep their values.
    void Reset();

    // True for the doubled layout: a work area 640 wide (the height then taken as 480), or 480
    // wide and 640 or 480 high.
    static bool IsVga();

    DWORD GetCurrentWalletId() const { return currentWalletId; }
    // Stores the wallet every screen shows (0: no wallet chosen, -1: all wallets).
    void SetCurrentWalletId(DWORD id) { currentWalletId = id; }
    // The menus whose items act on the current account (popup menu 0: items 5, 6, 8 and 9)
    // and on the current category (popup menu 2: items 6 and 7); null for none.
    void SetSelectionMenus(HMENU accountMenu, HMENU categoryMenu);

    DWORD GetCurrentAccountId() const { return currentAccountId; }
    // Stores the account; the account menu's items are enabled for an account (neither 0 nor
    // -1) and grayed otherwise.
    void SetCurrentAccountId(DWORD id);
    DWORD GetCurrentCategoryId() const { return currentCategoryId; }
    // Stores the category; the category menu's items are enabled for a category (not 0) and
    // grayed otherwise.
    void SetCurrentCategoryId(DWORD id);
    DWORD GetQifAccountId() const { return qifAccountId; }
    void SetQifAccountId(DWORD id) { qifAccountId = id; }
    DWORD GetQifImportWalletId() const { return qifImportWalletId; }
    void SetQifImportWalletId(DWORD id) { qifImportWalletId = id; }
    DWORD GetQifImportCurrencyId() const { return qifImportCurrencyId; }
    void SetQifImportCurrencyId(DWORD id) { qifImportCurrencyId = id; }
    DWORD GetCurrentBudgetId() const { return currentBudgetId; }
    void SetCurrentBudgetId(DWORD id) { currentBudgetId = id; }
    DWORD GetCurrentCurrencyId() const { return currentCurrencyId; }
    void SetCurrentCurrencyId(DWORD id) { currentCurrencyId = id; }
    DWORD GetSpareId() const { return spareId; }
    void SetSpareId(DWORD id) { spareId = id; }

    // The period of the totals, hours since 1900: start included, end excluded.
    DWORD periodStart = 0;
    DWORD periodEnd = 0;
    DWORD currentTransactionId = 0;
    DWORD categoryKind = 0;
    CeString pendingCategoryName;
    BYTE resumeEntry = 0;
    LONG pendingEntryKind = 0;
    // How the account list is sorted: 0 by name, 1 by group, type and name, 2 by group and name.
    LONG accountOrder = 0;
    DWORD currentAccountId = 0;
    DWORD qifAccountId = 0;
    // Pixels per layout unit: 1, or 2 on the doubled layout.
    LONG displayScale = 0;
    DWORD currentCategoryId = 0;
    DWORD currentWalletId = 0;
    DWORD qifImportWalletId = 0;
    DWORD spareId = 0;
    DWORD currentBudgetId = 0;
    DWORD currentCurrencyId = 0;
    DWORD qifImportCurrencyId = 0;

private:
    HMENU accountMenu_ = nullptr;
    HMENU categoryMenu_ = nullptr;
};

extern DisplayState g_DisplayState;

// Pixels per layout unit for laying a screen out: the display scale, 1 before it is set.
inline LONG LayoutScale() { return g_DisplayState.displayScale > 0 ? g_DisplayState.displayScale : 1; }

// The right and bottom edges of the work area in pixels, set at start-up.
extern int g_WorkAreaWidth;
extern int g_WorkAreaHeight;
