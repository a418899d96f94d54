/*
 * Lets the user pick an account in a pop-up grid of icon, name and type rows, read straight from
 * the data manager's account list with `includeAll_` choosing which accounts count. Layout finds
 * `selectedAccount_` to set the selection and the scroll position, then fills the rows. One tap
 * chooses a record and ends the picker with it. A hold makes the held account current, ends the
 * picker, tracks the hold menu and runs the chosen home-screen action once the pop-up has ended.
 */
#include "screens/accounts/AccountPickerGrid.h"

#include "screens/accounts/AccountSummaryScreen.h"
#include "screens/accounts/ListHelpers.h"
#include "screens/lists/ListGridSupport.h"

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <algorithm>

namespace {

constexpr COLORREF kLine = 0xB0C8D0;
constexpr COLORREF kPaleYellow = 0xD0FFFF;
// Popup menu 23, the hold menu, and its items.
constexpr int kHoldMenu = 23;
constexpr UINT kNew = 1;
constexpr UINT kEdit = 2;
constexpr UINT kDelete = 3;
constexpr UINT kTransfer = 4;

}  // namespace

AccountPickerGrid::AccountPickerGrid() {
    // Every style has a pale yellow fill apart from the selected ones. The icon style is not
    // opaque so the row fill shows around the picture.
    frameStyle_ = MakeListStyle(kPaleYellow, 0x000000, kAlignCenter, kShapeOutline);
    frameStyle_.borderColor = 0x000000;
    nameStyle_ = MakeListStyle(kPaleYellow, 0x000000, kAlignLeft, kSideRight, kLine);
    typeStyle_ = nameStyle_;
    iconStyle_ = nameStyle_;
    iconStyle_.opaque = 0;
    selectedNameStyle_ = MakeListStyle(kRowSelected, 0x000000, kAlignLeft, kSideRight, kLine);
    selectedTypeStyle_ = selectedNameStyle_;
    style = &frameStyle_;
    vScrollBar = BorrowedScrollBar(9);
    // A single tap activates, so the first tap on a record chooses it.
    activateOnFirstTap = 1;
    SetListener(this);
}

AccountPickerGrid::~AccountPickerGrid() = default;

int AccountPickerGrid::VisibleRecords() const {
    return rowsPerRecord > 0 ? (firstFooterRow - headerRows) / rowsPerRecord : 0;
}

void AccountPickerGrid::Layout(bool repaint) {
    AccountList& accounts = g_DataManager.accounts;
    const int count = accounts.GetCount(includeAll_);
    const int visible = VisibleRecords();
    // Searches for the chosen account by id. If it is not found, the selection and scroll position
    // stay as they were.
    for (int p = 0; p < count; ++p) {
        const AccountRecord* account = accounts.GetAt(p, includeAll_);
        if (account && account->objectId == selectedAccount_) {
            selectedRecord = p;
            // Puts the chosen record on the last visible row: with 6 visible and the record at 10,
            // topRecord is 5; at 3 it stays 0.
            topRecord = std::max(0, p - visible + 1);
            break;
        }
    }
    PlaceListScrollBar(*this, vScrollBar, count, visible, count - 1, topRecord);
    FillRows();
    if (repaint) Invalidate(false);
}

void AccountPickerGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    // The borrowed scroll bar and the grid as its own listener are set again after each base cell
    // reset, as the constructor does.
    vScrollBar = BorrowedScrollBar(9);
    SetListener(this);
}

void AccountPickerGrid::FillRows() {
    // Each row reads cells 0 to 2, so a grid with fewer columns is not filled.
    if (columns < 3) return;
    for (int r = headerRows; r < firstFooterRow; ++r) {
        // Row r shows record topRecord + r - headerRows; past the end GetAt gives none, and the
        // row's cells are blanked, disabled and lose any icon.
        const AccountRecord* account = g_DataManager.accounts.GetAt(topRecord + r - headerRows, includeAll_);
        CeElement* icon = GetCell(r, 0);
        CeElement* name = GetCell(r, 1);
        CeElement* type = GetCell(r, 2);
        LoadIconPicture(icon->bitmap, account ? account->iconData : nullptr, account ? account->iconSize : 0);
        for (CeElement* cell : {icon, name, type}) {
            cell->enabled = account ? 1 : 0;
            cell->text.Empty();
        }
        if (account) {
            name->text = CeString(account->name);
            type->text = account->displayTypeName;
        }
        StyleRow(r);
    }
}

void AccountPickerGrid::StyleRow(int row) {
    if (row < headerRows || row >= firstFooterRow || columns < 3) return;
    const bool selected = IsSelectedRow(row);
    GetCell(row, 0)->style = &iconStyle_;
    GetCell(row, 1)->style = selected ? &selectedNameStyle_ : &nameStyle_;
    GetCell(row, 2)->style = selected ? &selectedTypeStyle_ : &typeStyle_;
}

bool AccountPickerGrid::OnActivate(WPARAM, int, int, CeElement*) {
    // A tap where no record exists clears `selectedAccount_` to 0 and leaves the picker open.
    const AccountRecord* account = g_DataManager.accounts.GetAt(selectedRecord, includeAll_);
    selectedAccount_ = account ? account->objectId : 0;
    if (account) EndPickerWithSelection(*this);
    return true;
}

bool AccountPickerGrid::OnContextMenu(WPARAM, int x, int y, CeElement* element) {
    // Only a hold on a cell of a record picks an account; otherwise the current account is set to
    // 0.
    const AccountRecord* account =
        element && element->hitRecord >= 0 ? g_DataManager.accounts.GetAt(selectedRecord, includeAll_) : nullptr;
    selectedAccount_ = account ? account->objectId : 0;
    g_DisplayState.SetCurrentAccountId(selectedAccount_);
    EndPickerByProgram(kAccountPickerScreen);
    // Edit, Delete and Transfer act on the held account, as the home screen's do; the
    // all-accounts row is none.
    const bool onAccount = account && account->objectId != kAllAccountsId;
    HMENU menu = g_AppContext.GetScreenManager().GetPopupMenu(kHoldMenu);
    // On an account all four items are enabled; elsewhere only New is, and Edit, Delete and
    // Transfer are greyed.
    const UINT chosen = onAccount ? TrackListHoldMenu(*this, menu, x, y, {kNew, kEdit, kDelete, kTransfer}, {})
                                  : TrackListHoldMenu(*this, menu, x, y, {kNew}, {kEdit, kDelete, kTransfer});
    // The choice is copied into the deferred action and run after the pop-up has ended; a
    // dismissed menu matches no command and does nothing.
    RunWhenPopupEnded(*this, [chosen] {
        auto* home = dynamic_cast<AccountSummaryScreen*>(g_AppContext.GetScreenManager().GetScreen(kHomeScreen));
        if (!home) return;
        if (chosen == kNew) home->NewAccount();
        if (chosen == kEdit) home->EditAccount();
        if (chosen == kDelete) home->DeleteAccount();
        if (chosen == kTransfer) home->TransferFromAccount();
    });
    return true;
}
