// FinanceDatabase: the fourteen property databases of the finance data at their location (the
// object store, or one mounted volume file), the storage routines that read and write each
// kind of record, and every in-memory table. The data manager (DataManager.h) is the one
// object of this kind.
//
// Each storage routine works on the live set of databases unless a set is passed: the
// auxiliary set of a backup volume, or the earlier versions' sets of the import. A read fills
// the kind's record from the database's current record; a write fills the database's write
// template from the record and writes it. Routines report failures through their results only;
// the data manager's operations decide what a failure means for the tables.
#pragma once

#include <data/AccountList.h>
#include <data/BalanceAlertTable.h>
#include <data/BudgetTables.h>
#include <data/CategoryTable.h>
#include <data/CurrencyTable.h>
#include <data/FinanceSchema.h>
#include <data/PayeeTable.h>
#include <data/RecurrenceTable.h>
#include <data/SplitTable.h>
#include <data/TransactionList.h>
#include <data/WalletTable.h>

#include <foundation/CeDatabase.h>
#include <foundation/CeRecord.h>
#include <foundation/CeString.h>

#include <platform/propdb.h>
#include <platform/types.h>

#include <array>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// The settings key of the program, under HKEY_CURRENT_USER.
inline constexpr const wchar_t* kSettingsKey = L"SOFTWARE\\ORVIK\\PURSA";

// Where the finance data lives ("LocType"): the object store, or the volume file "DB File".
inline constexpr DWORD kLocationObjectStore = 1;
inline constexpr DWORD kLocationVolumeFile = 2;
// The longest volume file path "DB File" keeps: it is read into that many characters and a
// terminator, and a longer one reads as no file at all.
inline constexpr unsigned kLongestDataFilePath = 256;
// The threads a load of the transactions or split rows reads and lays out records on: two of
// them read a large database, the others lay out (the platform takes fewer on a machine with
// fewer cores).
inline constexpr DWORD kLoadThreads = 5;

// One database of a set: its name, whether an open of it succeeded, and its handle.
class SharedTexts;

struct DatabaseSlot {
    CeString name;
    bool opened = false;
    CeDatabase database;
};

class FinanceDatabase {
public:
    // Every slot closed and unmarked, every table empty, the write templates defined.
    FinanceDatabase();
    FinanceDatabase(const FinanceDatabase&) = delete;
    FinanceDatabase& operator=(const FinanceDatabase&) = delete;
    // Closes every slot and unmounts the live volume.
    virtual ~FinanceDatabase();

    // ---- Location and lifecycle ----

    // Reads "LocType" and "DB File", mounts the volume file when the data lives in one, and
    // opens the fourteen databases there, creating those that are missing. A volume file that is
    // not there is never made here: data that is gone is told as missing (ERROR_FILE_NOT_FOUND
    // or ERROR_PATH_NOT_FOUND in openError) rather than replaced by an empty file; a new
    // location's file is made where it is chosen (PrepareVolumeFile). False when the settings
    // cannot be read (the device's store busy, damaged ...: openLocation 0, nothing looked for or
    // made anywhere), the volume cannot be mounted (no slot touched) or the version or wallet
    // database cannot be opened.
    bool Open();
    // Readies the file at `path` to become the data's location, for a location the user has
    // just chosen: true when a volume file is there (a damaged one too: its open says the
    // damage), or when nothing was there yet and a new, empty one has been made, so that the
    // next Open finds it (`newFile` set). False, with the error, for anything else, nothing
    // made: a path RefusedLocationPath refuses, a folder that is not there
    // (ERROR_PATH_NOT_FOUND), a folder, a file of another kind or an empty one, or (`newFile`
    // set) a new file that could not be made (read-only, the device full).
    static bool PrepareVolumeFile(const wchar_t* path, bool& newFile);
    // Why the path's text cannot name the data's location, whatever is there: a path longer
    // than "DB File" keeps (ERROR_FILENAME_EXCED_RANGE), which would leave every start without a
    // file, or a name the storage uses beside a data file (IsCompanionFileName;
    // ERROR_INVALID_NAME); 0 when neither. Every way the data's location is chosen asks it
    // before anything is written.
    static DWORD RefusedLocationPath(const wchar_t* path);
    // True when the path's name is one the storage gives the files it keeps beside a data file
    // (its log, index and journal: the data file's name followed by "-wal", "-shm" or
    // "-journal", without regard to case, as the device compares names). A file of such a name
    // is taken for the companion of the data file beside it, and deleted with it.
    static bool IsCompanionFileName(const wchar_t* path);
    // Deletes a volume file, then the log, index and journal that may lie beside it; 0 when none
    // of them is left, else why one is (ERROR_SHARING_VIOLATION for a file in use,
    // ERROR_ACCESS_DENIED for one that is read-only or in a read-only folder). A file that cannot
    // be deleted keeps what lies beside it.
    static DWORD DeleteVolumeFile(const std::wstring& file);
    // True when the settings place the data in a volume file that is there and holds nothing
    // (0 bytes): Open would make it anew, without what it held. `path` gets the file's path.
    // Touches no file.
    static bool VolumeFileFoundEmpty(CeString& path);
    // True when the file at `path` is there and holds nothing (0 bytes).
    static bool IsEmptyFile(const wchar_t* path);
    // Closes the fourteen live databases, unmounts the live volume and empties the tables; the
    // location reads as the object store until the next Open. The options screen calls it
    // before it deletes an old volume file.
    void CloseLocation();
    // Removes every stored alert notification, then deletes every live database (or, when a
    // database cannot be deleted, every record of it). The slots are left to the next Open.
    // Returns false.
    bool EmptyAllDatabases();
    // Removes every stored alert notification, makes every live database anew, empty, and lets
    // `fill` write the records the data starts with, all in one commit (the reset command);
    // the tables are read again. False when a database cannot be made anew, `fill` fails or the
    // commit fails: then the data is as it was, the slots open it again, and `error` says why.
    bool RenewAllDatabases(const std::function<bool()>& fill, DWORD* error);
    // Empties the live databases before the first version's data is imported; with
    // `keepCurrenciesAndWallets` the currency and wallet databases stay. Returns false.
    bool EmptyForVersion1Import(bool keepCurrenciesAndWallets);
    // Empties the account, transaction, balance-alert and budget-row databases. Returns false.
    bool EmptyForVersion20Import();
    // Deletes the earlier versions' databases from the object store (emptying those that
    // cannot be deleted). Return false.
    bool DeleteVersion1Databases();
    bool DeleteVersion20Databases();
    // Waits for the check of the live volume file that the first full reload after Open started
    // (it runs on a thread of its own while the start goes on) and notes its finding in
    // unreadAtLoad; nothing when none runs. Whoever acts on unreadAtLoad calls it first.
    void AwaitFileCheck();
    // The live location's volume id (all zero for the object store).
    const CEGUID& GetLiveVolumeId() const { return liveVolumeId; }
    // The path of the volume file the live data was opened in; empty for the object store
    // (and before Open). The settings may name another file by then (a path handed over on a
    // later command line): only this one holds the data of this run.
    const CeString& GetLiveVolumePath() const { return liveVolumePath; }

    // ---- Id counter and change marker ----

    // Draws the next stored id from the counter of the version database (creating the counter
    // at 1); 0 when the counter can neither be read nor created.
    DWORD NextId();
    // Draws the next stored id into `id`; false, `id` unchanged, when none can be drawn.
    bool DrawId(DWORD& id);
    // The counter's value without changing it (a held count included); 0 when there is none.
    DWORD ReadLastId();
    // Holds the counter for a run of many adds that one commit stores, so that it is not
    // rewritten at every id: while the hold stands, NextId reads the counter once and counts
    // the ids it draws after in memory; ReadLastId and RaiseIdCounter take the held count into
    // account. StoreHeldIds writes the counter as far as the held count and ends the hold; false
    // (the counter as it was) when it cannot be written, and then the run must not be stored.
    // A hold inside a hold changes nothing (IdsHeld tells).
    void HoldIds();
    bool StoreHeldIds();
    bool IdsHeld() const { return idsHeld_; }
    // Raises a held count to `atLeast` when the counter has been read in the hold; false, nothing
    // changed, when it has not.
    bool RaiseHeldCount(DWORD atLeast);
    // Sets the settings value "Dirty" to 1 (whoever reset it since); failures are ignored.
    // While a BulkWriteScope is open it is only noted, and set once when the scope closes.
    void MarkDirty();

    // ---- Accounts ----

    // Fills the account write template from the record (all fifteen properties); MarkDirty.
    void PutAccountProperties(const AccountRecord& record);
    // Fills the record from the account read record; a property that is absent leaves its
    // field as it is. Returns true.
    bool GetAccountProperties(AccountRecord& record);
    // Resets the record and reads the account database's current record (of `set`, or of the
    // live set) into it; true when a record was read.
    bool ReadAccount(AccountRecord& record, DatabaseSlot* set = nullptr);
    bool ReadVersion1Account(AccountRecord& record);
    bool ReadVersion20Account(AccountRecord& record);
    // Writes the record as a new account (with a fresh stored id when `newId`); the record gets
    // its object id (0 when the write failed). Returns the stored id, 0 on failure.
    DWORD WriteNewAccount(AccountRecord& record, bool newId);
    DWORD WriteImportedAccount(AccountRecord& record);
    // Rewrites the stored account of the record's object id, then runs the alert checks. False
    // (nothing written) when there is no such record or the rewrite fails.
    bool UpdateAccountRecord(const AccountRecord& record);
    // Deletes the stored account; on success marks dirty, reloads the live account table and
    // runs the alert checks. False when the deletion failed.
    bool DeleteAccountRecord(CEOID objectId);
    // Rereads the table from the live account database, in the database's order, unsorted.
    void LoadAccounts(AccountList& table);

    // ---- Transactions ----

    // Fills the transaction write template from the record; marks dirty and runs the alert
    // checks.
    void PutTransactionProperties(const TransactionRecord& record);
    // Fills the transaction write template from the record, and nothing else.
    void FillTransactionProperties(const TransactionRecord& record);
    // Fills the record from the read record of transactions; a property that is missing leaves
    // its field as it was. With `texts`, the record's texts are shared strings of it.
    bool GetTransactionProperties(TransactionRecord& record, SharedTexts* texts = nullptr);
    // The same from `read`, a record of transactions read elsewhere; touches nothing else, so
    // a load's threads may call it side by side.
    static void TakeTransactionProperties(const CeRecord& read, TransactionRecord& record, SharedTexts* texts);
    // Resets the record, reads the current record (of `set`, or live) and resolves its links
    // to the live account, category and payee tables; true when a record was read.
    bool ReadTransaction(TransactionRecord& record, DatabaseSlot* set = nullptr);
    bool ReadVersion1Transaction(TransactionRecord& record);
    bool ReadVersion20Transaction(TransactionRecord& record);
    // Draws a stored id, writes the record as a new transaction (its object id set, 0 on
    // failure) and adds its payee when the name is new. False when the write failed.
    bool WriteNewTransaction(TransactionRecord& record);
    // The same keeping the record's stored id.
    bool WriteImportedTransaction(TransactionRecord& record);
    // Rewrites the stored transaction of the record's object id; false (nothing written) when
    // there is none or the rewrite fails.
    bool UpdateTransactionRecord(const TransactionRecord& record);
    // Deletes the stored transaction; marks dirty on success.
    bool DeleteTransactionRecord(CEOID objectId);
    // Rereads the list from the live database (skipping records whose account is not in the
    // live account table) and sorts it. `meanwhile`, when given, runs on this thread while the
    // list sorts on another: it must leave the list alone.
    void LoadTransactions(TransactionList& list, const std::function<void()>& meanwhile = nullptr);

    // ---- Categories ----

    // Fills the category write template from the record (the full name cut to 1023
    // characters, the icon copied into the template).
    void PutCategoryProperties(const CategoryRecord& record);
    // Fills the record from a record just read (a property that is absent leaves its field);
    // the leaf name, parent and indent are the table's to set. Returns true.
    bool GetCategoryProperties(CategoryRecord& record, const CeRecord& read);
    // Resets the record and reads the category database's current record (of `set`, or of the
    // live set) into it; true when a record was read.
    bool ReadCategory(CategoryRecord& record, DatabaseSlot* set = nullptr);
    // As ReadCategory on the first version's database; a kind of 0 becomes 'E'.
    bool ReadVersion1Category(CategoryRecord& record);
    // Rewrites the stored category of the record's object id; false (nothing written) when
    // there is none or the rewrite fails.
    bool UpdateCategoryRecord(const CategoryRecord& record);
    // Writes the record as a new category (with a fresh stored id when `newId`); the record
    // gets its object id. Returns the stored id, 0 when the write failed.
    DWORD WriteNewCategory(CategoryRecord& record, bool newId);
    // The same keeping the record's stored id.
    DWORD WriteImportedCategory(CategoryRecord& record);
    // Deletes the stored category; false when it could not be deleted.
    bool DeleteCategoryRecord(CEOID objectId);
    // Rereads the table from the live database and sorts it.
    void LoadCategories(CategoryTable& table);

    // ---- Payees ----

    // Fills the payee write template from the record.
    void PutPayeeProperties(const PayeeRecord& record);
    // Fills the record from a record just read (a property that is absent or an empty name
    // leaves its field). Returns true.
    bool GetPayeeProperties(PayeeRecord& record, const CeRecord& read);
    // Resets the record and reads the payee database's current record (of `set`, or of the
    // live set) into it; true when a record was read. ReadVersion1Payee: the same on the first
    // version's database.
    bool ReadPayee(PayeeRecord& record, DatabaseSlot* set = nullptr);
    bool ReadVersion1Payee(PayeeRecord& record);
    // Writes the record as a new payee with a fresh stored id; the record gets its object id.
    // Returns the stored id, 0 when the write failed.
    DWORD WriteNewPayee(PayeeRecord& record);
    // The same keeping the record's stored id.
    DWORD WriteImportedPayee(PayeeRecord& record);
    // Rewrites the stored payee of the record's object id; false (nothing written) when there
    // is none or the rewrite fails.
    bool UpdatePayeeRecord(const PayeeRecord& record);
    // Deletes the stored payee (the table stays until it is reread); false when it could not
    // be deleted.
    bool DeletePayeeRecord(CEOID objectId);
    // Rereads the table from the live database and sorts it.
    void LoadPayees(PayeeTable& table);

    // ---- Split rows ----

    // Fills the split write template from the row.
    void PutSplitProperties(const SplitRecord& row);
    // Fills the row from a record just read (a property that is absent leaves its field).
    // Returns true.
    static bool GetSplitProperties(SplitRecord& row, const CeRecord& read);
    // Writes every row as a new record, in table order; false when a write failed.
    bool WriteSplits(const SplitTable& table);
    // Deletes every split record of that transaction; false when a deletion failed.
    bool DeleteSplitRecords(DWORD transactionStoredId);
    // Rereads the table from the live database and sorts it.
    void LoadSplits(SplitTable& table);
    // The same through the split database opened apart (CeDatabase::OpenApart), on the calling
    // thread, while the volume may serve another; false when the walk failed or met a damaged
    // record.
    bool LoadSplitsApart(SplitTable& table, HANDLE apart);
    // Fills the table with the split records of that transaction (a repeated category left
    // out); true when a record was read.
    bool LoadSplitsOfTransaction(DWORD transactionStoredId, SplitTable& table);
    // Appends every row of the first version's split database to the table, sorts it and
    // writes all its rows as new split records; false when a write failed.
    bool ImportVersion1Splits(SplitTable& table);

    // ---- Currencies and exchange rates ----

    // Fills the currency write template from the record (texts cut to 1023 characters).
    void PutCurrencyProperties(const CurrencyRecord& record);
    // Fills the record from a record just read (a property that is absent leaves its field).
    // Returns true.
    bool GetCurrencyProperties(CurrencyRecord& record, const CeRecord& read);
    // Rereads the table; with `seedDefaults`, a database read whole and found empty is then
    // given the default currencies, and read again.
    void LoadCurrencies(CurrencyTable& table, bool seedDefaults);
    // Writes the record as a new currency (with a fresh stored id when `newId`); the record
    // gets its object id. False when the write failed.
    bool WriteNewCurrency(CurrencyRecord& record, bool newId);
    // Rewrites the stored currency of the record's object id; false (nothing written) when
    // there is none or the rewrite fails.
    bool UpdateCurrencyRecord(const CurrencyRecord& record);
    // Deletes the stored currency; false when it could not be deleted.
    bool DeleteCurrencyRecord(CEOID objectId);
    // Fills the rate write template from the record; GetExchangeRateProperties fills the
    // record from a record just read (a property that is absent leaves its field).
    void PutExchangeRateProperties(const ExchangeRateRecord& record);
    bool GetExchangeRateProperties(ExchangeRateRecord& record, const CeRecord& read);
    // Rereads the table in the database's order.
    void LoadExchangeRates(ExchangeRateTable& table);
    // Writes every rate of the table that has both currencies as a new record, then appends
    // every rate of the table to the data manager's rate table. False when a write failed.
    bool WriteExchangeRates(const ExchangeRateTable& table);
    // Writes the rate as a new record with the stored id it carries; false when the write
    // failed. The rate table is not touched.
    bool WriteNewExchangeRate(const ExchangeRateRecord& record);
    // Deletes every record of the rate database; false when a deletion failed.
    bool DeleteAllExchangeRates();

    // ---- Wallets ----

    // Fills the wallet write template from the record (the name cut to 1023 characters);
    // GetWalletProperties fills the record from a record just read (a property that is absent
    // leaves its field).
    void PutWalletProperties(const WalletRecord& record);
    bool GetWalletProperties(WalletRecord& record, const CeRecord& read);
    // Rereads and sorts the table; with `seedDefaults`, a database read whole and found empty
    // is then given the default wallet, and read again.
    void LoadWallets(WalletTable& table, bool seedDefaults);
    // Writes the record as a new wallet (with a fresh stored id when `newId`); the record gets
    // its object id. False when the write failed.
    bool WriteNewWallet(WalletRecord& record, bool newId);
    // Rewrites the stored wallet of the record's object id; false (nothing written) when there
    // is none or the rewrite fails. DeleteWalletRecord: false when it could not be deleted.
    bool UpdateWalletRecord(const WalletRecord& record);
    bool DeleteWalletRecord(CEOID objectId);

    // ---- Balance alerts ----

    // Empties the table and fills it with every stored alert (a second alert of one account
    // dropped); true when a record was read.
    bool LoadBalanceAlerts(BalanceAlertTable& table);
    // Writes every row as a new record; the result of the last write.
    bool WriteBalanceAlerts(BalanceAlertTable& table);
    // Writes the alert as a new record; false when the write failed. The table is not touched.
    bool WriteNewBalanceAlert(const BalanceAlertRecord& record);
    // Removes the notification of every stored alert and deletes every record, stopping at a
    // record that cannot be deleted. Returns false.
    bool DeleteAllBalanceAlerts();
    // Fills the alert write template from the record; ReadBalanceAlertProperties fills the
    // record from the alert read record (a property that is absent leaves its field).
    void FillBalanceAlertProperties(const BalanceAlertRecord& record);
    bool ReadBalanceAlertProperties(BalanceAlertRecord& record);
    // Reads one alert of the previous version: mode 0 at the current position, mode 1 at the
    // record's object id.
    bool ReadPreviousVersionBalanceAlert(BalanceAlertRecord& record, int mode);

    // ---- Budgets ----

    // Fills the budget write template from the budget; ReadBudgetHeaderProperties fills the
    // budget from the budget read record (a property that is absent leaves its field).
    void FillBudgetHeaderProperties(const BudgetHeaderRecord& budget);
    bool ReadBudgetHeaderProperties(BudgetHeaderRecord& budget);
    // Empties the table and adds every stored budget in database order; true when a record
    // was read.
    bool LoadBudgetHeaders(BudgetHeaderTable& table);
    // Writes the budget as a new record (a fresh stored id first when `newId`); its object id
    // is set (0 when the write failed). Returns the write's result.
    bool WriteNewBudgetHeader(BudgetHeaderRecord& budget, bool newId);
    // Deletes the stored header; false when it could not be deleted.
    bool DeleteBudgetHeaderRecord(CEOID objectId);
    // Fills the row write template from the row; ReadBudgetRowProperties fills the row from
    // the row read record (a property that is absent leaves its field).
    void FillBudgetRowProperties(const BudgetRowRecord& row);
    bool ReadBudgetRowProperties(BudgetRowRecord& row);
    // Empties the table and adds every stored row in database order (a repeated category of a
    // budget dropped); true when a record was read.
    bool LoadBudgetRows(BudgetRowTable& table);
    // Write the row, or every row of the table, as new records; false when the (last) write
    // failed. The row table of the data manager is not touched.
    bool WriteNewBudgetRow(const BudgetRowRecord& row);
    bool WriteAllBudgetRows(BudgetRowTable& table);
    // Writes every row as a new record, then appends them to the data manager's row table.
    bool WriteBudgetRows(BudgetRowTable& table);
    // Deletes every stored row of that budget; stops, false, at a row that cannot be deleted.
    bool DeleteBudgetRowsOfHeader(DWORD budgetStoredId);
    // Reads one row of the previous version: mode 0 at the current position, mode 1 at the
    // row's object id.
    bool ReadPreviousVersionBudgetRow(BudgetRowRecord& row, int mode);

    // ---- Recurrences ----

    // Fills the recurrence write template from the record; GetRecurrenceProperties fills the
    // record from the recurrence read record (a property that is absent leaves its field).
    void PutRecurrenceProperties(const RecurrenceRecord& record);
    bool GetRecurrenceProperties(RecurrenceRecord& record);
    // Writes the record as a new recurrence (a fresh recurrence id first when `freshId`); its
    // object id is set (0 when the write failed). Returns the write's result.
    bool WriteNewRecurrence(RecurrenceRecord& record, bool freshId);
    // Deletes the stored recurrence; false when it could not be deleted.
    bool DeleteRecurrenceRecord(CEOID objectId);
    // Rereads the table; the result of the last property read (false for an empty database).
    bool LoadRecurrences(RecurrenceTable& table);
    // Registers the timed start of the program ("cr_recur", the program in the folder that
    // "AppPath" names) at the hour the earliest next occurrence within twenty years falls due
    // (of each series, the one after its latest-dated member), in place of the one registered
    // before. False when no occurrence lies ahead or the program's settings key is missing;
    // true, nothing registered, without a program folder. False also when the timed start could
    // not be registered, or the settings not read: `error` (when given) then says why
    // (ERROR_SHARING_VIOLATION while another program writes to the device's store); it is 0
    // otherwise.
    bool ScheduleRecurrenceWakeup(DWORD* error = nullptr);
    // For a timed start that did not do its run (its data gone, damaged, busy ...): the timed
    // start registered for the program stays as it is (the device keeps the one that started a
    // run until the run ends with success); where there is none, one is registered for the next
    // hour occurrences fall due at, so that the runs go on once the data can be read and written.
    // 0 when a timed start stays registered, and when none can be (no program's settings key or
    // folder); else why none could be registered (ERROR_SHARING_VIOLATION while another program
    // writes to the device's store, ERROR_DISK_FULL ...). `unchecked`, when given, tells whether
    // that error kept the settings or the registered timed starts from being read, so that one
    // registered before may still stay.
    static DWORD KeepRecurrenceWakeup(bool* unchecked = nullptr);
    // Adds every occurrence of a recurring series that has fallen due, up to now, each series
    // going on from its latest-dated member: one occurrence per period after it, a copy of it,
    // never one for an earlier member (a member copied to another day or moved by the user
    // starts no second run of dates). Then sorts, recomputes the totals and checks the alerts
    // once, in one commit. False when an occurrence cannot be written, the run cannot be
    // stored, or the host asks the program to end before the run's commit
    // (platform::EndRequested): then none of the run is (the next run tries again), and the last
    // error says why (ERROR_SHARING_VIOLATION for a location another program is writing to,
    // ERROR_DISK_FULL, ERROR_ACCESS_DENIED ...).
    bool CreateDueRecurringTransactions();

    // ---- Backup and restore ----

    // The records of each database of the user's data, by index.
    using RecordCounts = std::array<DWORD, kFinanceDatabaseCount>;

    // Opens the auxiliary set on a location (1 the object store, 2 the volume file at `path`,
    // mounted and kept in auxiliaryVolumeId): the fourteen databases, created when missing; with
    // `existingOnly` the volume file and the databases a backup holds must exist already.
    // False, nothing left open or mounted, when the location is the live one (under any
    // spelling of its path), cannot be mounted, or a database cannot be opened.
    bool OpenAuxiliaryVolume(DWORD locationType, const wchar_t* path, bool existingOnly = false);
    // Copies the live data into the location, replacing what it held. A volume file is written
    // anew beside the target ("<path>.new", or "<path>.new2" ... where a file in use has that
    // name): page by page when the live data is in a sound volume file of its own, else record
    // by record with an id counter ahead of every id copied. It takes the target's name only
    // once it is on disk, with no log beside it, and opens again with every record copied. No
    // file in use is removed, replaced or written into. The object store takes the copy in one
    // bulk write. False, the previous backup left whole and the last error saying why, when the
    // location is refused (the live one, or no free name beside it: ERROR_SHARING_VIOLATION; a
    // file that is not a volume: ERROR_BAD_FORMAT; a name the storage gives a data file's
    // companions, IsCompanionFileName: ERROR_INVALID_NAME) or the copy could not be made whole
    // (ERROR_DISK_FULL, ERROR_ACCESS_DENIED ...). Records of the live data that cannot be read
    // (see unreadAtLoad) are left out of a copy.
    bool BackupToFile(DWORD locationType, const wchar_t* path);
    // Replaces the live data with the copy at the location in one step (page by page between
    // volume files), keeps the id counter past every id restored and posts the quit message;
    // the tables are not reloaded. False, the live data untouched, no quit posted and the last
    // error saying why, when the location is refused (a missing file, one that is not a backup:
    // ERROR_BAD_FORMAT; the live location itself: ERROR_SHARING_VIOLATION), a record of the
    // backup cannot be read (ERROR_FILE_CORRUPT) or the copy could not be stored
    // (ERROR_DISK_FULL ...).
    bool RestoreFromFile(DWORD locationType, const wchar_t* path);

    // ---- Import of the earlier versions ----

    // The first version's last issued id (0 when there is none).
    DWORD ReadLastIdVersion1();

    // ---- The tables and the databases ----

    // The object ids of the records of that live database, in the database's order, and the
    // deletion of one of them (false, logged, when it cannot be deleted): what one run wrote
    // can so be taken back whatever its kind.
    std::vector<CEOID> StoredObjectIds(int index);
    bool DeleteStoredRecord(int index, CEOID objectId) { return DeleteOne(index, objectId); }

    CEGUID liveVolumeId{};
    CeString liveVolumePath;
    // Why the last Open failed (its first error: ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND
    // for a file or folder that is not there, ERROR_FILE_CORRUPT or ERROR_BAD_FORMAT for a
    // damaged file, ERROR_ACCESS_DENIED for a read-only one, ERROR_DISK_FULL ...), 0 after one
    // that succeeded; and the location it opened or tried to: the object store, or the volume
    // file at `openPath` (empty when "DB File" names none); 0 when the settings could not be
    // read (openError says why: ERROR_SHARING_VIOLATION for a store another program writes to).
    DWORD openError = 0;
    DWORD openLocation = kLocationObjectStore;
    CeString openPath;
    // What the last full reload could not read of the live location: the databases it could
    // not read whole, and how many records they lack where the file still counts them
    // (`uncounted` where it cannot), whether the live volume file itself is damaged (SQLite's
    // check of it after it was opened found damage) or was found empty (and made anew, without
    // what it held); and how many records of the finance data the reload did read. All zero
    // but `read` after a reload that read a sound file whole.
    struct UnreadRecords {
        int databases = 0;
        DWORD records = 0;
        bool uncounted = false;
        bool fileDamaged = false;
        bool foundEmpty = false;
        DWORD read = 0;
        // Whether a copy of the data would lack records that the location held.
        bool Lacking() const { return databases > 0 || uncounted || foundEmpty; }
        bool Any() const { return Lacking() || fileDamaged; }
    };
    UnreadRecords unreadAtLoad;
    TransactionList transactions;
    TransactionList importRows;  // rows of a QIF import in progress
    AccountList accounts;
    CategoryTable categories;
    PayeeTable payees;
    AllSplitsTable allSplits;
    SplitTable editSplits;
    BalanceAlertTable balanceAlerts;
    AllBudgetRowsTable budgetRows;
    BudgetHeaderTable budgetHeaders;
    RecurrenceTable recurrences;
    CurrencyTable currencies;
    ExchangeRateTable exchangeRates;
    WalletTable wallets;
    DatabaseSlot liveDatabases[kFinanceDatabaseCount];
    DatabaseSlot auxiliaryDatabases[kFinanceDatabaseCount];
    CEGUID auxiliaryVolumeId{};  // the volume the auxiliary set is open on
    DatabaseSlot version1Databases[6];
    DatabaseSlot version20Databases[4];
    CeRecord readRecords[kFinanceDatabaseCount];
    CeRecord writeTemplates[kFinanceDatabaseCount];

    // Scratch records of the write and copy routines.
    CurrencyRecord scratchCurrency;
    AccountRecord scratchAccount;
    CategoryRecord scratchCategory;
    TransactionRecord scratchTransactions[2];
    PayeeRecord scratchPayee;
    BudgetRowRecord scratchBudgetRow;
    BudgetHeaderRecord scratchBudgetHeader;
    RecurrenceRecord scratchRecurrence;
    ExchangeRateRecord scratchExchangeRate;

protected:
    // The location the settings name ("LocType"; the object store when it is not set), and the
    // volume file's path ("DB File", empty for the object store, or when it is not set or too
    // long to read). 0, with the last error, when the device's store cannot answer the read.
    static DWORD ReadLocation(CeString& path);
    // The live volume file as Open found it: still to be checked whole (the first full reload
    // starts the check, StartFileCheck), found damaged by that check, or found empty (and made
    // anew, without what it held). The object store is checked by the layer as it opens.
    bool liveFileUnchecked_ = false;
    bool liveFileDamaged_ = false;
    bool liveFileFoundEmpty_ = false;
    // Starts the check of the live volume file through a connection of its own (the database
    // opened apart), on a thread that sets fileCheckDamaged_; AwaitFileCheck takes its finding.
    void StartFileCheck();
    HANDLE fileCheckApart_ = nullptr;
    bool fileCheckDamaged_ = false;
    std::jthread fileCheck_;
    // Writes `last` as the counter's value, creating the version record when there is none.
    bool WriteLastId(DWORD last);
    bool idsHeld_ = false;      // a hold of the counter stands
    bool countHeld_ = false;    // ... and the counter was read into heldLastId_
    DWORD heldLastId_ = 0;

    // The database of that index in the set (live when null).
    CeDatabase& DatabaseOf(int index, DatabaseSlot* set = nullptr) {
        return (set ? set : liveDatabases)[index].database;
    }
    // Reads the current record of that database (of the set, or live) into the read record of
    // its index; false when nothing was read.
    bool ReadCurrent(int index, DatabaseSlot* set = nullptr);
    // Writes the write template of that index as a new record of the live database; the new
    // object id, 0 on failure (logged).
    CEOID WriteTemplate(int index);
    // Positions the live database of that index on the stored record `objectId`; false
    // (logged) when there is none.
    bool SeekStored(int index, CEOID objectId);
    // Rewrites the stored record `objectId` of that live database from its write template;
    // false (logged) when the platform does not confirm it.
    bool RewriteTemplate(int index, CEOID objectId);
    // Calls `visit` with the object id of every record of that live database, in the
    // database's order, once the record has been read into the read record of its index. The
    // ids are taken first, so that `visit` may rewrite or delete the record.
    template <class Visit>
    void ForEachStored(int index, Visit visit) {
        CeDatabase& database = DatabaseOf(index);
        for (CEOID oid : StoredObjectIds(index))
            if (database.SeekToOid(oid) == oid && ReadCurrent(index)) visit(oid);
    }
    // Calls `visit` with the object id of every record of that live database, in the
    // database's order and in one pass, while the record is shown in the read record of its
    // index (empty afterwards); a record that cannot be read is passed over.
    template <class Visit>
    void ForEachByPosition(int index, Visit visit) {
        DatabaseOf(index).Walk(readRecords[index], [&](CeRecord& read) {
            visit(read.GetOid());
            return true;
        });
    }
    // Whether the last walk of that live database read it whole and found nothing (`count` is
    // what it found): only such a database gets defaults, as one that cannot be read is damage,
    // which nothing is written into unasked.
    bool IsReadWholeAndEmpty(int index, int count) { return count == 0 && DatabaseOf(index).LastWalk().error == 0; }
    // The object ids of the stored split rows of that transaction.
    std::vector<CEOID> SplitRecordsOf(DWORD transactionStoredId);
    // Writes every row of the table as a new split record, noting the new object ids; stops at
    // the first write that fails (false).
    bool WriteSplitRows(const SplitTable& table, std::vector<CEOID>* written);
    // Deletes one record of that live database; false (logged) on failure.
    bool DeleteOne(int index, CEOID objectId);
    // Deletes every record of the database, seeking the first again after each deletion; stops
    // at the first deletion that fails, and after as many deletions as the database held
    // records. False when a record could not be deleted.
    static bool DeleteAllRecords(CeDatabase& database);
    // Opens the database of that index on a volume into the slot, creating it first when the
    // volume has none of that name (never when one is there but does not open: the open's
    // error stands); marks the slot opened on success.
    static bool OpenOrCreate(DatabaseSlot& slot, const CEGUID& volume, int index, CEPROPID sortProperty);
    // Whether a database of the slot's name still exists on the volume; when it does, it is
    // deleted, or when that is refused emptied record by record.
    static void DeleteOrEmpty(DatabaseSlot& slot, const CEGUID& volume);
    // Empties the database of that index on the volume into the slot, deleting and creating it
    // anew, and opens it on the sort property; false when it does not stand open and empty.
    static bool Renew(DatabaseSlot& slot, const CEGUID& volume, int index, CEPROPID sortProperty);

    // The steps of a backup and a restore (each false with the last error saying why).
    // Copies the live data into the open auxiliary set in one bulk write: emptied first unless
    // it is `fresh`, then every record that can be read, then the counter; `written` gets the
    // records of each database. All of it or nothing is stored.
    bool CopyLiveByRecords(bool fresh, RecordCounts& written);
    // Writes the live data into the new volume file and makes sure it holds all of it: a sound
    // volume file is copied page by page, the object store or a file found damaged record by
    // record (which leaves out what cannot be read).
    bool WriteBackupFile(const wchar_t* file);
    // Replace the live data by the open auxiliary set's: record by record in one bulk write, or
    // the live volume file by the backup's pages in one step. False, the live data as it was,
    // when a record of the backup cannot be read or the copy cannot be stored.
    bool RestoreByRecords();
    bool RestoreByPages();
};

// True when a database of that name (1 to 31 characters) exists in the object store, or on
// the volume. An open refused for another reason than a missing database counts as existing.
bool DatabaseExists(const wchar_t* name);
bool DatabaseExistsOnVolume(CEGUID volume, const wchar_t* name);
