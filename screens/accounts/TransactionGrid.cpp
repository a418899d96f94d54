/*
 * Keeps the grid behaviour shared by the transaction lists over one TransactionList. Layout
 * filters the collection and builds rowEntries_ from the filtered positions whose entries have an
 * object id and a date. It then restores the selection from the display state before the
 * subclass's FillRows paints the page. RecordAt is the only mapping from a record index to an
 * entry, so selection, details and menus all go through rowEntries_ and need a fresh Layout after
 * the collection or filter changes. Sorting, the details pop-up and the action menu act on the
 * selection that OnSelectionChanged copies into selectedId_ and the display state.
 */
#include "screens/accounts/TransactionGrid.h"

#include "screens/accounts/ListHelpers.h"
#include "screens/accounts/TransactionDetailsPopup.h"
#include "screens/accounts/TransactionListScreen.h"
#include "screens/accounts/TransferDetailsPopup.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeElementPanel.h>

#include <foundation/CeRegKey.h>

#include <platform/dialog.h>
#include <platform/menu.h>
#include <platform/window.h>

namespace {

// The frame whose scroll bar Layout borrows the first time the grid has none.
constexpr int kScrollBarFrame = 3;
// Screen manager popup menus: the action menu, and its variant for the templates view.
constexpr int kActionMenu = 25;
constexpr int kTemplateActionMenu = 31;

}  // namespace

TransactionGrid::TransactionGrid() : collection_(&g_DataManager.transactions) { SetListener(this); }

// Records out of range, including -1 for no selection, give null; a record in range finds its
// filtered position through rowEntries_.
const TransactionRecord* TransactionGrid::RecordAt(int record) const {
    if (record < 0 || record >= static_cast<int>(rowEntries_.size())) return nullptr;
    return collection_->GetFilteredAt(rowEntries_[static_cast<size_t>(record)]);
}

void TransactionGrid::Layout(bool redraw) {
    // Records that fit between the header and footer rows, or 0 when rowsPerRecord is not
    // positive; rows 1 to 11 at 2 rows per record give 10 / 2 = 5.
    const int page = rowsPerRecord > 0 ? (firstFooterRow - headerRows) / rowsPerRecord : 0;
    count_ = collection_->FilterByMatch(filter);
    rowEntries_.clear();
    rowEntries_.reserve(static_cast<size_t>(count_));
    for (int i = 0; i < count_; ++i) {
        const TransactionRecord* entry = collection_->GetFilteredAt(i);
        // Entries without an object id or dated 0 take no row, so a record index can differ from
        // the entry's filtered position.
        if (entry && entry->objectId != 0 && entry->date != 0) rowEntries_.push_back(i);
    }
    OnFiltered();
    selectedRecord = -1;
    selectedId_ = 0;
    topRecord = 0;
    // The selection comes back from the display state's id, not from the old selectedRecord, so it
    // follows the entry after a sort or a new filter.
    const DWORD current = g_DisplayState.currentTransactionId;
    if (current != 0) {
        for (size_t record = 0; record < rowEntries_.size(); ++record) {
            if (RecordAt(static_cast<int>(record))->objectId != current) continue;
            selectedRecord = static_cast<int>(record);
            selectedId_ = current;
            // The selected record lands on the page's last line: with a page of 5, record 12 gives
            // topRecord 8 (records 8 to 12), while records in the first page give 0.
            topRecord = std::max(0, selectedRecord - page + 1);
            break;
        }
        if (selectedId_ == 0) g_DisplayState.currentTransactionId = 0;
    }
    if (!vScrollBar) vScrollBar = BorrowedScrollBar(kScrollBarFrame);
    const int records = static_cast<int>(rowEntries_.size());
    // The scroll range covers the records that take rows, not count_, which also counts entries
    // that take none.
    PlaceListScrollBar(*this, vScrollBar, records, page, records - 1, topRecord);
    FillRows();
    if (redraw) Invalidate(false);
}

void TransactionGrid::OnSelectionChanged() {
    // A selection that lands on no record leaves selectedId_ and the current transaction as they
    // were.
    const TransactionRecord* entry = RecordAt(selectedRecord);
    if (!entry) return;
    selectedId_ = entry->objectId;
    g_DisplayState.currentTransactionId = entry->objectId;
}

void TransactionGrid::SortByField(int field) {
    if (field < 0) return;
    // A new field starts descending; the same field again turns the direction, with a stored 1
    // first taken as descending.
    if (collection_->sortField != field) {
        collection_->sortField = field;
        collection_->sortDirection = kSortDescending;
    } else {
        if (collection_->sortDirection == 1) collection_->sortDirection = kSortDescending;
        collection_->sortDirection = kSortAscending - collection_->sortDirection;
    }
    collection_->Sort();
    // Layout after sorting reselects the current transaction at its new position.
    Layout(true);
    if (CeElementPanel* panel = GetOwner()) {
        ShowWindow(panel->GetHandle(), SW_HIDE);
        ShowWindow(panel->GetHandle(), SW_SHOW);
    }
    CeRegKey key(1);
    // The order is written only when Create returns 0.
    if (key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr) == 0) {
        key.SetDword(L"TLSortField", static_cast<DWORD>(collection_->sortField));
        key.SetDword(L"TLSortMode", static_cast<DWORD>(collection_->sortDirection));
    }
}

void TransactionGrid::ShowSelectedDetails() {
    if (selectedId_ == 0) {
        ShowLocalizedMessage(kTextSelectTransaction, kTextProductName, MB_ICONINFORMATION);
        return;
    }
    // An id the collection no longer holds shows nothing.
    const TransactionRecord* entry = collection_->FindById(selectedId_);
    if (!entry) return;
    ScreenManager& screens = g_AppContext.GetScreenManager();
    CeScreen* popup = nullptr;
    // Transfers and other entries use different pop-up screens; a screen of the wrong class shows
    // nothing.
    if (entry->IsTransfer()) {
        auto* transfer = dynamic_cast<TransferDetailsPopup*>(screens.GetScreen(kTransferDetailsScreen));
        if (transfer) transfer->SetTransfer(collection_, selectedId_);
        popup = transfer;
    } else {
        auto* details = dynamic_cast<TransactionDetailsPopup*>(screens.GetScreen(kTransactionDetailsScreen));
        if (details) details->SetTransaction(collection_, selectedId_);
        popup = details;
    }
    if (!popup) return;
    // The anchor is the record's row on the page (its second row when records take two), capped at
    // the footer row; 1 header row, 2 rows per record and record 5 with topRecord 3 give 1 + 1 + 4
    // = 6.
    const int anchorRow = std::min(headerRows + (rowsPerRecord == 2 ? 1 : 0) +
                                       (selectedRecord - topRecord) * rowsPerRecord,
                                   firstFooterRow);
    popup->OnShow(true);
    popup->PlacePopupNear(GetCell(anchorRow, 1));
    popup->Activate(true, 0);
    popup->ShowPanels(true, popup->popupX, popup->popupY, 1);
}

bool TransactionGrid::ShowActionMenu(int x, int y, CeElement* element) {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    auto* list = dynamic_cast<TransactionListScreen*>(screens.GetScreen(kTransactionListScreen));
    // Only the list screen's own grid in its templates view gets the template menu.
    const bool templates = list && ownerScreen == list && list->GetView() == kTemplatesView;
    HMENU menu = screens.GetPopupMenu(templates ? kTemplateActionMenu : kActionMenu);
    if (!menu) return true;
    const bool onEntry = element && element->hitRecord >= 0;
    const bool qifImport = ownerScreen && ownerScreen == screens.GetScreen(kQifImportScreen);
    // The list of an entry screen: its Duplicate copies the held entry into the entry being
    // edited; the actions of the transaction list screen would work on that screen's panels.
    const bool entryScreen = ownerScreen && ownerScreen != list && !qifImport;
    constexpr UINT kDuplicatePosition = 2;
    // Positions 1 to 3 need a held entry; on an entry screen only Duplicate stays available.
    for (UINT position = 1; position <= 3; ++position) {
        const bool enabled = onEntry && (!entryScreen || position == kDuplicatePosition);
        EnableMenuItem(menu, position, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    }
    // Outside templates, position 0 is grayed on an entry screen or in QIF import; in QIF import
    // positions 1 and 2 are grayed as well, overriding the loop above.
    if (!templates) {
        for (UINT position = 0; position <= 2; ++position)
            if (qifImport || position == 0)
                EnableMenuItem(menu, position, MF_BYPOSITION | (qifImport || entryScreen ? MF_GRAYED : MF_ENABLED));
        if (!qifImport && !entryScreen && g_MainFrame) g_MainFrame->UpdateTemplateMenuItems();
    }
    CeElementPanel* panel = GetOwner();
    const int chosen = static_cast<int>(TrackPopupMenuEx(menu, TPM_CENTERALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, x, y,
                                                         panel ? panel->GetHandle() : nullptr, nullptr));
    if (chosen <= 0) return true;
    // On an entry screen only command 8 is carried out, by the owner screen.
    if (entryScreen) {
        if (chosen == 8) ownerScreen->OnCopyFromPast();
        return true;
    }
    // Command 9 deletes: the QIF import screen deletes its own entry; otherwise the list screen
    // deletes its selection.
    if (chosen == 9) {
        if (qifImport)
            ownerScreen->OnDelete();
        else if (ownerScreen && list)
            list->DeleteSelected();
        return true;
    }
    if (!list) return true;
    // Commands 7 and 8 edit, or copy and edit, the list screen's selection.
    if (chosen == 7) list->EditSelected(viewCopy);
    if (chosen == 8) list->CopyAndEditSelected();
    if (templates) {
        if (g_MainFrame && chosen == 1) g_MainFrame->NewExpenseTemplate();
        if (g_MainFrame && chosen == 2) g_MainFrame->NewIncomeTemplate();
        if (g_MainFrame && chosen == 3) g_MainFrame->NewTransferTemplate();
        return true;
    }
    if (chosen == 1) list->NewExpense();
    if (chosen == 3) list->NewIncome();
    if (chosen == 5) list->NewTransfer();
    // Commands 2, 4 and 6 push the transaction list screen with the code 2.
    if (chosen == 2 || chosen == 4 || chosen == 6)
        screens.ShowScreen(kTransactionListScreen, ScreenManager::kPush, 2, true);
    return true;
}
