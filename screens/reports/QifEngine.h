// QifEngine: the exchange of finance data through QIF text files, g_QifEngine.
//
// Reading (ReadFile) takes a whole file into memory, checks every line of it and only then
// touches the data: the accounts and categories it names are created in one bulk write, and
// its transactions are staged in the data manager's import list (importRows), numbered after
// the highest number already staged, each with split rows of its own kept by the engine. A file
// that fails any check changes nothing, and a write that fails takes back what the read created.
//
// Accepting (CheckAccept, HasChangedInRange, AcceptRows) moves staged rows into an account:
// the rows are written first (with their split rows), then the account's transactions of the
// same dates are cleared when asked, all in one commit; the rows leave the staging list once
// that commit stands. A failed write or commit leaves the staging list and the register as
// they were.
//
// Writing (WriteFile) writes the text into a temporary file beside the target as it is made,
// a piece at a time, and puts that file over the target. It changes no data: the written transactions keep
// their flags, so they stay in the register, the lists, the totals and every later export.
//
// The fixed forms of the format live here too: its dates in the order of "QIFDate", its
// amounts in the form of "QIFNumFormat", its English account type words.
//
// Where it lives: reading in QifEngine.cpp, over QifDecoding (the bytes into text),
// QifRecordParser (the records) and QifAccountPlan (what the file names, into the data); the
// import list in QifStaging.cpp; writing in QifWriter.cpp, over QifText and QifExtendedSections;
// the fixed forms in QifFormat.cpp.
#pragma once

#include <data/SplitTable.h>
#include <data/TransactionFilter.h>
#include <data/TransactionList.h>

#include <foundation/CeString.h>

#include <platform/types.h>

#include <map>
#include <set>
#include <vector>

class DataManager;

// Transaction flags that the exchange reads and stamps.
inline constexpr DWORD kQifStaged = 1;     // waiting in the import list
inline constexpr DWORD kQifExported = 2;   // stamped by exports of earlier versions; never now
inline constexpr DWORD kQifImported = 4;   // accepted from a QIF file
inline constexpr DWORD kQifChanged = 8;    // changed on the handheld
inline constexpr DWORD kQifCreated = 32;   // created on the handheld
// 0x40 stands, beside kQifImported, on the transfer sides an earlier version's accept made on the
// other account for rows whose file brought none. They are records like any other, read,
// shown and exported as such; the bit is given no other meaning.

// What a read makes for the rows it stages, the accounts (their flags word) and categories
// (their reserved2) that a file names and the data lacks, carries kQifMadeForRows alone until
// rows that name it are accepted, which stamp it kQifImported; an edit adds a flag of its own.
// What still carries it when no row is staged was made for rows never accepted. Earlier versions
// left kQifStaged alone on the accounts they made, accepted or not: those are the user's and are
// never taken for leftovers, hence the bit of its own.
inline constexpr DWORD kQifMadeForRows = kQifStaged | 0x100;
inline bool IsMadeForStagedRows(DWORD flags) { return flags == kQifMadeForRows; }

// The flag masks of the export: the transactions changed or created on the handheld, or every
// transaction the register shows (also those imported, or stamped exported by earlier versions).
inline constexpr DWORD kQifModifiedOnly = kQifChanged | kQifCreated;
inline constexpr DWORD kQifExportAll = kShownEntryFlags;

// The largest file the reader takes.
inline constexpr DWORD kQifMaxFileSize = 64u * 1024u * 1024u;

// "QIFDate": the order of day, month and year in a date text.
enum QifDateOrder : DWORD { kQifDayMonthYear = 1, kQifMonthDayYear = 2, kQifYearMonthDay = 3 };
// "QIFNumFormat": transaction amounts written as "%.2f", or in the user locale's number form.
enum QifNumberForm : DWORD { kQifPlainNumbers = 1, kQifLocaleNumbers = 2 };
// Room for an amount's text: "%.2f" of any double (its ending 0 included), and of the locale's
// form of it, which is left plain when longer.
inline constexpr int kQifAmountLength = 400;
inline constexpr int kQifLocalAmountLength = 128;

// Why a file was refused, or why a write failed.
enum class QifError {
    None,
    CannotOpen,     // the file cannot be opened or read
    TooLarge,       // over kQifMaxFileSize
    NotQif,         // the first line is neither a header nor a field, or a line holds NUL
    CutShort,       // the last record has no "^"
    HeaderInRecord, // a header comes before the "^" of the record above it
    NoAccount,      // (storing at once) a transaction is under no account
    BadDate,        // a date that is no day in the chosen order
    BadAmount,      // an amount or (extended form) an integer that is no number
    BadRate,        // (extended form) an exchange rate, or an amount of one, that is not above 0
    IdInUse,        // (extended form) a record to be created carries a stored id already in use
    WriteFailed,    // the data could not be written (nothing of the file was kept)
    CannotWrite,    // the export file could not be written (the target is as it was)
    Ended,          // the program is asked to end (platform::EndRequested): nothing was read in
};

// What a read did, or why it did nothing.
struct QifReadResult {
    QifError error = QifError::None;
    // The refused line: its number (from 1) and its text.
    int line = 0;
    CeString lineText;
    // For BadDate: the other "QIFDate" order in which the date reads, 0 when none does.
    DWORD fittingOrder = 0;
    int staged = 0;               // transactions added to the import list
    int accountsCreated = 0;
    int categoriesCreated = 0;
    int sectionsSkipped = 0;      // classes, memorized entries, securities, prices, unknown
    // Investment actions left out, by the name of the account they were under ("" for none).
    std::map<std::wstring, int> actionsLeftOut;
    // Transfer accounts named by the file that no account has; their rows stay plain entries.
    std::vector<std::wstring> unknownAccounts;
    // Split rows that keep their amount but lose what they named: a category that neither the
    // data nor the file's category list or "L" lines have (no category is made for a split
    // alone; the names, each once), or a transfer, which a split row cannot hold.
    int splitCategoriesLost = 0;
    std::vector<std::wstring> unknownSplitCategories;
    int splitTransfersLost = 0;
    // Transactions whose split lines do not add up to their amount, so that what the lines leave
    // became a split row without category (lines written with the other sign leave twice the
    // amount), and the accounts they are under, each once ("" for none).
    int unevenSplits = 0;
    std::vector<std::wstring> unevenSplitAccounts;
    // (Storing at once) transactions stored into their accounts.
    int stored = 0;
    // 8-bit text that is not UTF-8, read as Windows-1252: the first line that is not; 0 when
    // the text was read as UTF-8 or UTF-16.
    int notUtf8Line = 0;

    bool Ok() const { return error == QifError::None; }
    // One text for the user, from the string table (a language file may word it): what was
    // read, created and left out, or why nothing was read.
    CeString Describe() const;
};

// What an export did.
struct QifWriteResult {
    QifError error = QifError::None;
    int written = 0;  // transactions written
    // The file is UTF-8 with a mark: some text had no Windows-1252 byte, or the Windows-1252
    // bytes would have read as UTF-8.
    bool utf8 = false;
    bool Ok() const { return error == QifError::None; }
};

// The wallet and currency that accepted rows receive.
struct QifImportChoice {
    DWORD walletId = 0;
    CEOID walletObjectId = 0;
    DWORD currencyId = 0;
    CEOID currencyObjectId = 0;
};

// What stands in the way of accepting, in the order the checks run; each names the message the
// import screen shows.
enum class QifAcceptCheck {
    Ready,
    NoAccount,        // 33057: a row has no account and all accounts are chosen
    NoWallet,         // 33393
    NoCurrency,       // 33392
    NothingToImport,  // 33394
};

// How the register of the target is cleared for the dates of the rows going in.
enum class QifClearMode { None, All, KeepChanged };

struct QifAcceptResult {
    bool ok = false;
    int stored = 0;   // rows written
    int cleared = 0;  // transactions of the register deleted
    DWORD error = 0;  // why nothing was stored, when the store said (ERROR_DISK_FULL: the disk is full)
    bool ended = false;  // nothing was stored because the program is asked to end: nothing to say
    // Rows whose transfer account is the account they went into, stored as plain entries (a
    // transfer needs two accounts), and the names of those accounts, each once.
    int madePlain = 0;
    std::vector<std::wstring> madePlainAccounts;
    // Transfer rows that no other side was linked with, stored in their own account alone, and
    // the names of the accounts they went into, each once, in alphabetical order.
    int loneSides = 0;
    std::vector<std::wstring> loneSideAccounts;

    // What the user is told of a stored accept besides its count, from the string table; empty
    // when there is nothing.
    CeString Notes() const;
};

// The payees the data holds before a run of transaction writes: writing a transaction adds its
// payee when the name is new, and a run that fails takes those back too.
class QifPayeesBefore {
public:
    explicit QifPayeesBefore(DataManager& data);
    // Deletes every payee added since, and reloads the table when there was one.
    void TakeBackNew(DataManager& data) const;

private:
    std::set<CEOID> ids_;
};

class QifEngine {
public:
    QifEngine();
    QifEngine(const QifEngine&) = delete;
    QifEngine& operator=(const QifEngine&) = delete;
    virtual ~QifEngine();

    // ---- Reading ----

    // Reads the file at the device path. With `eightBit` the text is UTF-8 (with or without its
    // mark) or else Windows-1252, or UTF-16 when it starts with that mark; without, UTF-16LE.
    // Lines end at CR LF, LF or CR. Staged rows carry `mode` as their flags word, and so does
    // what the read makes for them (a read that stages no row makes what the user has at once,
    // stamped imported). With mode kQifImported (4) nothing is staged: every transaction is
    // stored at once into the account the file puts it under, with its split rows and flag 4,
    // in the one write that creates the accounts and categories (a file with a transaction
    // under no account is refused); a plain file's rows take their account's currency and
    // wallet. New accounts the file gives no wallet or currency take the first wallet and the
    // home currency. Refuses the whole file, changing nothing, at the first line that fails
    // (QifReadResult names it); a write that fails takes back everything the read wrote.
    // Asked to end before its write begins (platform::EndRequested), the read stops, changes
    // nothing, and fails with QifError::Ended, which the user is not told of: the program ends.
    // With `extended` the system's own codes and sections are read too: records keep the
    // stored ids of the file (a file whose new record carries an id in use is refused), each
    // record starts empty, and the id counter is raised past the ids kept.
    QifReadResult ReadFile(const wchar_t* path, DWORD mode, bool eightBit, bool extended = false);

    // ---- The import list ----

    // The staged rows the accept would store into `target` (an account's object id, or
    // kAllAccountsId): rows of that account or of no account; every row for all accounts.
    bool GoesInto(const TransactionRecord& row, CEOID target) const;
    // The checks run before the user is asked whether to clear the register.
    QifAcceptCheck CheckAccept(CEOID target, const QifImportChoice& choice) const;
    // The earliest and latest date of the rows going into `target`; false when there is none.
    bool ComputeImportRange(CEOID target, DWORD& first, DWORD& last) const;
    // Whether a transaction the clearing would delete was changed or created on the handheld
    // (flag 8 or 32): the question whether to keep those.
    bool HasChangedInRange(CEOID target) const;
    // Stores the rows going into `target` with the chosen wallet and currency (flag 4), after
    // CheckAccept said Ready; rows of other accounts stay staged. With a clear mode, the
    // transactions of the receiving accounts dated within the import range (not templates, and
    // with KeepChanged not those HasChangedInRange looks for) are deleted after the rows stand,
    // each transfer side alone. What the reads made and the stored rows name (all of it when no
    // row stays staged) becomes the user's, stamped imported, its accounts in the chosen wallet
    // and currency; other accounts without wallet or currency are given the chosen ones. A
    // transfer row is stored without partner and then linked with its other side where there is
    // one (TransactionList::LinkTransferPartners): a row accepted with it or one the data holds
    // unlinked, of the same date and an amount that cancels it. A row left without one stands in
    // its own account alone, counted in the result: nothing is made on the other account.
    // All of it is one commit: a failed write or commit stores nothing, the result is not ok
    // and the data and the import list are as they were. Asked while the program is asked to
    // end (platform::EndRequested: a question before it took the answer that changes nothing),
    // the accept does not begin: nothing is stored, and the result says `ended`.
    QifAcceptResult AcceptRows(CEOID target, const QifImportChoice& choice, QifClearMode clear);
    // Removes one staged row (and its split rows); false when no row has that object id.
    bool DeleteStagedRow(CEOID objectId);
    // Empties the import list and the staged split rows.
    void ClearStaging();
    // When no row is staged, deletes what reads made for rows never accepted (the rows were
    // cleared, or a kill took them): the accounts and categories that still carry the staged
    // mark alone, unless something was booked or filed on them since, which makes them the
    // user's (stamped imported, given a wallet and currency when they lack one). One commit:
    // false when it could not be stored, and then nothing changed.
    bool DropLeftovers();
    // The split rows of a staged row, filled into `target`.
    void CollectStagedSplits(CEOID objectId, SplitTable& target) const;

    // ---- Writing ----

    // Writes the transactions of `account` (kAllAccountsId: every account, with the category
    // and account lists) whose flags share a bit with `flagMask`, in Windows-1252 or, when a
    // text needs it or those bytes would read as UTF-8, UTF-8 with a mark; every text on one line (a line break is written as a
    // blank). A plain file has no currency: each account's amounts and split rows are written in
    // the account's currency, as its register shows them. With `extended` the transaction's own
    // amounts are written, and also the stored ids, currencies,
    // wallets, rates and bank texts, and the balance alerts, wallets, currencies, exchange
    // rates, budgets and recurrences. Only live entries are written (not those deleted, nor the
    // old versions of edited ones). The target is replaced only by a whole file; no data changes.
    QifWriteResult WriteFile(const wchar_t* path, CEOID account, DWORD flagMask, bool extended = false);

    // ---- The format's fixed forms ----

    // "QIFDate" (1 when missing or outside 1 to 3) and "QIFNumFormat" (2 when missing).
    static DWORD ReadDateOrder();
    static DWORD ReadNumberForm();
    // The date text of hours since 1900: day, month and year in `order`, no leading zeros; in
    // the orders 1 and 2 a year from 2000 on is written after an apostrophe less 2000
    // ("5/1'3"), an earlier one after '/' in full; in order 3 the full year leads.
    static CeString FormatDate(DWORD hours, DWORD order);
    // Hours since 1900 of a date text in `order`: three numbers between '/', '.', '-' or an
    // apostrophe, blanks anywhere; four leading digits are the year whatever the order; a year
    // after an apostrophe is 2000 + n, a two-digit year otherwise 20nn below 51 and 19nn from
    // 51. False for anything that is no day of the calendar (nothing is normalised).
    static bool ParseDate(const wchar_t* text, DWORD order, DWORD& hours);
    // The first order other than `order` in which the text reads as a date; 0 when none does.
    static DWORD FittingDateOrder(const wchar_t* text, DWORD order);
    // An amount as the file holds it: "%.2f", or in the user locale's number form.
    static CeString FormatAmount(double amount, DWORD numberForm);
    // The same into `text`: its length (an export writes one or more a transaction).
    static int FormatAmount(double amount, DWORD numberForm, wchar_t (&text)[kQifAmountLength]);
    // An amount of any program's form: when both ',' and '.' occur the last is the decimal
    // point; one that is repeated, or a blank, groups digits; a single one is the decimal
    // point unless exactly three digits follow it, when `numberForm` decides (plain: '.' is
    // the point; locale: the locale's thousands separator groups). A sign may lead or trail,
    // or parentheses enclose. False when the text is no number.
    static bool ParseAmount(const wchar_t* text, DWORD numberForm, double& amount);
    // A decimal integer with an optional sign (-1 gives all bits set, as "all accounts" is
    // stored). False when the text is no integer.
    static bool ParseInteger(const wchar_t* text, DWORD& value);
    // The header name of an account's transactions for its stored type word: "Oth A" for an
    // asset account, "Invst" for a portfolio, the English word for the other six, and "Bank"
    // for a word that is none of the eight.
    static CeString GetQifTypeName(const wchar_t* typeWord);
    // The English type word the file holds for a stored type word ("Bank" for an unknown one),
    // and the stored word for a file's type word (any case; "Bank" for an unknown one).
    static CeString FileTypeWord(const wchar_t* typeWord);
    static CeString StoredTypeWord(const wchar_t* fileWord);

private:
    // The next object id for a staged row: one above the highest staged.
    CEOID NextStagedId() const;
    // The split rows of the staged rows, by staged object id.
    AllSplitsTable stagedSplits_;
};

// The one engine, made at start and never destroyed (its tables are the data manager's).
extern QifEngine& g_QifEngine;
