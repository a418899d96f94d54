// TransactionGrid: what the register and the one-line transaction list share: the collection
// they show and the filter that chooses its entries, the selection that follows the display
// state's current transaction, sorting by a tapped column header (remembered in the settings
// values "TLSortField" and "TLSortMode"), the details pop-up of the selected entry and the
// action menu of a held entry.
#pragma once

#include <data/TransactionFilter.h>

#include <framework/CeGridView.h>

#include <vector>

class CeScreen;
class TransactionList;
class TransactionRecord;

class TransactionGrid : public CeGridView {
public:
    TransactionGrid();

    // Replaces the collection shown (the data manager's transaction list at construction).
    void SetTransactionList(TransactionList* collection) { collection_ = collection; }
    TransactionList* GetTransactionList() const { return collection_; }
    // Filters the collection, restores the selection to the current transaction (shown as the
    // last record of the page; the current transaction becomes 0 when the view lacks it), sets
    // up the scroll bar and fills the rows; with `redraw` the grid is repainted.
    void Layout(bool redraw = false) override;
    // The selected entry's id becomes the current transaction.
    void OnSelectionChanged() override;
    // The details pop-up of the selected entry (the transfer's for a transfer), showing that
    // entry as this grid's collection holds it; a message asking to select one when none is.
    void ShowSelectedDetails();
    // The number of entries that passed the filter at the last Layout.
    int GetCount() const { return count_; }
    DWORD GetSelectedId() const { return selectedId_; }
    // The entry shown as record `record` (entries dated 0 take no row), or none.
    const TransactionRecord* RecordAt(int record) const;

    TransactionFilter filter;
    CeScreen* ownerScreen = nullptr;
    int viewCopy = 1;

protected:
    // The sort field of a tapped header column; -1 for a column that does not sort.
    virtual int ColumnToSortField(int column) const = 0;
    // Everything Layout does after filtering, before filling (the register's balances).
    virtual void OnFiltered() {}
    // Sorts the collection by `field` (a second tap on the same field turns the direction) and
    // stores the order in the settings.
    void SortByField(int field);
    // The action menu of a held entry (New, Edit, Duplicate, Delete), carried out on the
    // transaction list screen.
    bool ShowActionMenu(int x, int y, CeElement* element);

    TransactionList* collection_;
    DWORD selectedId_ = 0;
    int count_ = 0;
    // Positions in the filtered view of the entries that take rows (date not 0), in view order.
    std::vector<int> rowEntries_;
};
