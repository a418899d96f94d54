// DataManager: the one object through which the program changes the finance data,
// g_DataManager. Each operation writes the database record and changes the matching in-memory
// table in the same call; re-sorting tables and recomputing the totals are asked for by flags.
//
// Writes of accounts and transactions set the settings value "Dirty"; writes of transactions
// and updates and deletions of accounts check the balance and budget alerts.
//
// A write whose database call fails leaves the table as it was (no record without an object id
// enters a table), is written to the debug log and makes the operation return false.
//
// An operation that writes more than once makes its writes one commit (BulkWriteScope): called
// alone it stores all of them or none (a failure then rereads the tables); called inside a
// caller's run its writes are stored with that run, and its failure fails the run.
#pragma once

#include <data/FinanceDatabase.h>

#include <foundation/CeString.h>

#include <platform/types.h>

#include <functional>

class DataManager : public FinanceDatabase {
public:
    DataManager();
    ~DataManager() override;

    // With `reloadTables`, rereads every table from the live databases and links the transfers
    // (with `seedDefaults`, an empty currency or wallet database first gets its defaults) and
    // notes in unreadAtLoad what could not be read; then always recomputes the account,
    // category and payee totals for the display state's period.
    void Reload(bool reloadTables, bool seedDefaults);

    // ---- Accounts ----

    // Rewrites the account of the record's object id and replaces it in the account list (the
    // record passed loses its icon); with `resort`, sorts the list and recomputes the account
    // totals. False, nothing changed, when the account cannot be rewritten.
    bool UpdateAccount(AccountRecord& record, bool resort);
    // When an account has exactly the record's name, copies it into the record and writes
    // nothing; otherwise writes the record as a new account (a fresh stored id when `newId`)
    // and appends it. With `resort`, sorts the list. False when the write failed.
    bool AddAccount(AccountRecord& record, bool resort, bool newId);
    // Deletes the account with every transaction booked on it (with their transfer partners)
    // and its balance alert (its notification taken down), and reloads the transaction list
    // when it had any. All of it is one commit: false, nothing changed, when a record could not
    // be deleted or the commit failed.
    bool DeleteAccount(CEOID objectId, bool resort);

    // ---- Transactions ----

    // Draws a stored id and writes the record (its object id and category object id set);
    // with `transfer`, for a transfer to another account, writes the partner side on the other
    // account, without split rows and with a split count of 0, and links both. Both sides enter
    // the list. With `resort`, sorts the split table and the list, recomputes the totals and
    // checks the alerts. False, nothing kept, when a write failed.
    bool AddTransaction(TransactionRecord& record, bool transfer, bool resort);
    // Replaces the stored transaction of the record's object id by the record with the same
    // stored id (no payee added, nothing sorted).
    bool AddTransactionNoReload(TransactionRecord& record);
    // Writes the record anew (new stored id and object id; with `reload` a new partner side
    // for a transfer, unless the stored transaction is a transfer side without partner, which
    // stays alone) and then deletes the stored transaction and its partner (with their split
    // records when `splits`); with `reload` sorts and recomputes, with `alert` checks the
    // alerts. False, the stored transaction kept, when a write failed.
    bool UpdateTransaction(TransactionRecord& record, bool reload, bool alert, bool splits);
    // Deletes the transaction and its transfer partner from the database and the list (with
    // the split rows of both when `splits`); with `reload` sorts and recomputes; checks the
    // alerts. False when a deletion failed (then none of them goes).
    bool DeleteTransaction(CEOID objectId, bool reload, bool splits);

    // Deletes the transaction alone (with its split rows when `splits`): a transfer partner
    // stays, its link dropped and rewritten, so that it can be linked again (the QIF import
    // clears one account's register this way). With `reload` sorts and recomputes; checks the
    // alerts. False when the deletion failed or the partner could not be rewritten (then
    // nothing changed).
    bool DeleteTransactionSide(CEOID objectId, bool reload, bool splits);
    // Sets and clears bits of the flags word of a list entry, rewriting its record; false,
    // the entry unchanged, when the rewrite failed.
    bool SetTransactionFlags(const TransactionRecord* entry, DWORD set, DWORD clear);

    // ---- Categories ----

    // Refuses (false) a full name that another category has; otherwise rewrites the category
    // and replaces it in the table (the record passed loses its icon); with `reload` rereads
    // the table and recomputes the category totals.
    bool UpdateCategory(CategoryRecord& record, bool reload);
    // Trims the full name (one trailing colon, then white space); an empty name adds nothing;
    // an existing name (without regard to case) is copied into the record instead. Otherwise
    // writes and appends the category. With `reload`, rereads the table and recomputes.
    // False when the name is empty or the write failed.
    bool AddCategory(CategoryRecord& record, bool reload, bool newId);
    // Deletes a category. Its transactions move to the replacement (with its split rows and
    // budget rows; a row that meets one of the replacement is merged into it), or without a
    // replacement are deleted. With `reload`, rereads the table and recomputes the totals. The
    // deleted category's budget notifications are taken down and the budget alerts checked.
    // All of it is one commit; false, nothing changed, when a record could not be written or
    // deleted.
    bool DeleteCategory(CEOID objectId, CEOID replacementObjectId, bool reload);
    // True when no transaction, split row or budget row names the category's stored id.
    bool IsCategoryUnused(DWORD storedId);

    // ---- Payees ----

    // An empty name adds nothing; an existing name (exactly) is copied into the record;
    // otherwise the payee is written and appended, and with `reload` the table reread. False
    // when the name is empty or the write failed.
    bool AddPayee(PayeeRecord& record, bool reload);

    // ---- Split rows ----

    // ReplaceSplits.
    bool SaveSplits(SplitTable& table, bool sort);
    // Stores the table's rows as the split rows of the transaction with the table's
    // transaction id: its split count, its rows in the all-splits table and its split records.
    // With `sort` (a single change) the all-splits table is sorted and the period totals are
    // recomputed, so that every total counts the rows; callers that store many pass false and
    // recompute once afterwards. False when no transaction has that id or a write failed.
    bool ReplaceSplits(SplitTable& table, bool sort);
    // Removes the split rows of that transaction, sorting and recomputing with `sort` as
    // ReplaceSplits does; false when no transaction has that id.
    bool DeleteSplits(DWORD transactionStoredId, bool sort);

    // ---- Currencies and exchange rates ----

    // Clears the home flag of every other currency (of all of them for 0), rewriting each; the
    // caller marks the given one. False when a rewrite failed.
    bool SetHomeCurrency(CEOID objectId);
    // Rewrites the currency of the record's object id and copies the record over its table
    // entry; false, nothing changed, when it cannot be rewritten. `flag` changes nothing.
    bool UpdateCurrency(CurrencyRecord& record, bool flag);
    // Writes the record as a new currency (a fresh stored id when `newId`) and appends it;
    // false, the table unchanged, when the write failed. `reload` changes nothing.
    bool AddCurrency(CurrencyRecord& record, bool reload, bool newId);
    // Deletes the stored currency and its table entry; false, nothing changed, when it cannot
    // be deleted.
    bool DeleteCurrency(CEOID objectId);
    // True when no account, budget row, transaction side, balance alert or exchange rate names
    // the currency.
    bool IsCurrencyUnused(DWORD storedId);
    // Moves everything from one currency to another and deletes the old one; false when
    // either is missing.
    bool ReplaceCurrency(CEOID oldObjectId, CEOID newObjectId);

    // ---- Wallets ----

    // Writes the record as a new wallet (a fresh stored id when `newId`) and appends it, out of
    // name order until the next full reload; false, the table unchanged, when the write failed.
    // `reload` changes nothing.
    bool AddWallet(WalletRecord& record, bool reload, bool newId);
    // Rewrites the wallet of the record's object id and takes its stored id and name into the
    // table; false, nothing changed, when it cannot be rewritten. `flag` changes nothing.
    bool UpdateWallet(WalletRecord& record, bool flag);
    // Deletes the stored wallet and its table entry; false, nothing changed, when it cannot be
    // deleted.
    bool DeleteWallet(CEOID objectId);
    // True when no account and no transaction side names the wallet.
    bool IsWalletUnused(DWORD storedId);
    // Moves every account and transaction side from one wallet to the other, deletes the old
    // one and clears the current wallet; false, nothing changed, when either is missing or the
    // replacement is the all-wallets entry.
    bool ReplaceWallet(CEOID oldObjectId, CEOID newObjectId);

    // ---- Budgets ----

    // Writes the budget as a new record (a fresh stored id when `newId`; a QIF file's id
    // otherwise), adds it to the budget table and sorts that by stored id. False, the table
    // unchanged, when the write failed.
    bool AddBudgetHeader(BudgetHeaderRecord& budget, bool newId);
    // Replaces the stored budget of the record's object id by the record, under the same stored
    // id: a new header record (its object id goes into the record), the old header and every
    // stored row of the budget deleted, their notifications taken down, both tables reread.
    // The caller writes the rows again, in the same run of writes (BulkWriteScope), so that the
    // budget is never stored without its rows. False, the record's object id as it was, when
    // the budget is not in the table or a write failed (alone, the stored budget then stands as
    // it was).
    bool SaveBudgetHeader(BudgetHeaderRecord& budget);
    // Writes the row as a new record; the row table is not touched. False when the write failed.
    bool AddBudgetRow(const BudgetRowRecord& row);
    // Deletes the budget of that object id with all its stored rows, rereads both tables, takes
    // down the notifications of its rows' categories and checks the budget alerts of the rows
    // that stay. False when the budget is not in the table or a record could not be deleted.
    bool DeleteBudget(CEOID objectId);

    // ---- Alert notifications ----

    // With `show`, puts up (again) the standing notification of that account's balance alert,
    // that category's budget income alert or its budget expense alert, its text built from the
    // name (written as HTML; the all-accounts alert, stored id -1, names "All Accounts") and the
    // two amounts in the locale's number format; without, takes it down.
    void ShowBalanceAlert(const CeString& name, double balance, double limit, DWORD accountStoredId, bool show);
    void ShowBudgetIncomeAlert(const CeString& name, double amount, double planned, DWORD categoryStoredId,
                               bool show);
    void ShowBudgetExpenseAlert(const CeString& name, double amount, double planned, DWORD categoryStoredId,
                                bool show);
    // Recomputes the account totals for the display period and shows the notification of every
    // balance alert whose balance lies below its limit, the balance converted into the limit's
    // currency (the home currency for an alert without one) for one account as for all of them
    // (the all-accounts alert adds them so), removing the others and those of gone accounts.
    void CheckBalanceAlerts();
    // Shows or removes the income and expense notifications of every category a watched budget
    // row names, by the category's income and expense within each row's budget dates (split
    // rows under their own categories, nothing converted): a notification stands while any
    // watched row of the category is beyond its plan, and tells of the first such row. A row
    // whose budget or category is gone watches nothing; a category only such rows name has
    // both taken down. Rows not watched are passed over.
    void CheckBudgetAlerts();
    // Replaces the stored balance alerts by the rows of `alerts`: the rows are written as new
    // records before the old records are deleted, so that a failed write leaves the stored
    // alerts as they were (the rows written so far are removed again). Then the old alerts'
    // notifications are taken down, the table is reread and sorted and the alerts are checked.
    // False when a write or a deletion failed or the commit did not store them (nothing of the
    // replacement is stored then); the last error says why (ERROR_DISK_FULL for a full disk).
    bool ReplaceBalanceAlerts(BalanceAlertTable& alerts);
    // The same for the exchange rates: the rows that have both currencies are stored in place
    // of the stored rates, the table is reread and the totals are recomputed; false, with the
    // reason as the last error, as above.
    bool ReplaceExchangeRates(ExchangeRateTable& rates);
    // Removes the notification of every balance alert; returns the number of rows.
    int RemoveBalanceAlertNotifications();
    // Removes the income and expense notifications of every budget row's category.
    void RemoveBudgetAlertNotifications();

    // ---- Recurrences ----

    // Writes the record as a new recurrence (a fresh recurrence id when `freshId`) and adds it
    // to the table. False, the table unchanged, when the write failed.
    bool AddRecurrence(RecurrenceRecord& record, LONG unused, bool freshId);
    // Replaces the stored recurrence of the record's object id by the record, keeping its
    // recurrence id (the record gets the new object id), and rereads the table. False, the
    // stored recurrence kept, when the new record cannot be written or the old one deleted.
    bool SaveRecurrence(RecurrenceRecord& record);
    // Deletes the stored recurrence and takes it out of the table; false when it could not be
    // deleted.
    bool DeleteRecurrence(CEOID objectId);

    // ---- Import of the earlier versions ----

    // Whether databases of an earlier version are in the object store; with `checkImported`
    // false once "Imported21" is set.
    bool HasOldDataToImport(bool checkImported);
    // Imports the previous version's data, or when there is none the first version's, with the
    // chosen wallet and currency; with `deleteOldData` the imported version's databases go
    // afterwards. False when there was nothing to import (`error` 0), or when the import could
    // not be stored: then nothing changed, the old data included, and `error` says why
    // (ERROR_DISK_FULL for a full disk).
    bool ImportOldData(DWORD walletId, CEOID walletObjectId, DWORD currencyId, CEOID currencyObjectId,
                       bool deleteOldData, DWORD* error = nullptr);
    // One version's import (with `probeOnly` only whether its databases are there), in one
    // commit. The current data it replaces is emptied first, the imported stored ids move past
    // the ids in use (where the live data is in a volume file, the previous version's
    // categories, payees, split rows, budgets and recurrences are copied in, a category onto the
    // live one of its name), the tables are reread and the id counter raised past every stored
    // id; once that is stored "Imported21" is set and, with `deleteOldData`, the version's
    // databases deleted. False when none of the version's databases is there (`error` 0), or
    // when a write or the commit failed (nothing changed, `error` says why).
    bool ImportVersion20Data(bool probeOnly, DWORD walletId, CEOID walletObjectId, DWORD currencyId,
                             CEOID currencyObjectId, bool deleteOldData, DWORD* error = nullptr);
    bool ImportVersion1Data(bool probeOnly, DWORD walletId, CEOID walletObjectId, DWORD currencyId,
                            CEOID currencyObjectId, bool deleteOldData, DWORD* error = nullptr);

private:
    // Sets unreadAtLoad from the walks of the reload (and writes it to the debug log).
    void NoteUnreadRecords();
    // Writes `count` new records into the live database `index`, `fill` preparing the write
    // template of each (false: the row is not written), then deletes the records the
    // database held before; on a failed write the new records are deleted again. False when a
    // write or a deletion failed.
    bool ReplaceStoredRecords(int index, int count, const std::function<bool(int)>& fill);
    // The live entry of the transaction list with that stored id (stored ids are unique among
    // live entries), or null.
    const TransactionRecord* FindLiveTransaction(DWORD storedId) const;
    // Deletes the stored record of a list entry and marks the entry removed (with its split
    // rows when `splits`); false, nothing changed, when the record cannot be deleted.
    bool DeleteSide(const TransactionRecord& entry, bool splits);
    // After deletions: with `reload` sorts and recomputes; checks the alerts.
    void FinishDeletion(bool reload);
    // After a single change of split rows: sorts the all-splits table and recomputes the
    // period totals.
    void SortSplitsAndRecompute();
    // Rewrites the stored record of a list entry as `changed` and, once that is written, takes
    // the change into the entry.
    bool RewriteCachedTransaction(const TransactionRecord& entry, const TransactionRecord& changed);
    // Move the split rows and the budget rows of one category (stored id) to another; a row
    // that meets a row of the other category in the same transaction or budget is merged into
    // it. False when a record could not be written.
    // ReplaceSplits for the live transaction the table's rows belong to, found by the caller.
    bool ReplaceSplitsOf(const TransactionRecord* transaction, SplitTable& table, bool sort);
    bool MoveCategorySplits(DWORD from, DWORD to);
    bool MoveCategoryBudgetRows(DWORD from, DWORD to);
};

// The one data manager. It is made at start and never destroyed by the exit code, which may
// already have taken down the platform's own state: the program lets go of the location
// (CloseLocation) when its message loop has ended.
extern DataManager& g_DataManager;
