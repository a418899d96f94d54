// Accounts: AccountRecord, one account with its period totals, and AccountList, the in-memory
// table of the account database with its sorted index, its built-in all-accounts entry and the
// maps from account-type words to their localized group and display names.
#pragma once

#include <foundation/CeMaps.h>
#include <foundation/CeString.h>

#include <platform/propdb.h>
#include <platform/types.h>

#include <vector>

// The object id and stored id of the built-in all-accounts entry.
inline constexpr DWORD kAllAccountsId = 0xFFFFFFFFu;

// Whether `id` names one account: neither none (0) nor the all-accounts entry.
constexpr bool IsRealAccount(DWORD id) { return id != 0 && id != kAllAccountsId; }

// Room FormatBracketedName needs: a name of 127 characters, two brackets and the terminator.
inline constexpr int kBracketedNameLength = 130;

struct AccountRecord {
    // An empty record (Reset).
    AccountRecord();
    // A copy made by Assign (the icon duplicated).
    AccountRecord(const AccountRecord& other);
    // Takes the other's icon; the other is left without one.
    AccountRecord(AccountRecord&& other) noexcept;
    AccountRecord& operator=(const AccountRecord& other);
    AccountRecord& operator=(AccountRecord&& other) noexcept;
    // Frees the icon buffer.
    ~AccountRecord();

    // Clears every field and frees the icon the record owns.
    void Reset();
    // The nine period totals to 0.
    void ResetTotals();
    // Reset, then a copy of every field of `source`, totals included; the two names are shared
    // and the icon is duplicated (a buffer of the size rounded up to even, the extra byte 0).
    void Assign(const AccountRecord& source);
    // Writes "[", the name and "]" with a terminator into `buffer` (at least
    // kBracketedNameLength characters); returns the length of the name plus 1.
    int FormatBracketedName(wchar_t* buffer) const;
    // Frees the icon buffer and sets the size to 0.
    void FreeIcon();

    CEOID objectId;  // 0: an empty slot; kAllAccountsId: the all-accounts entry
    DWORD storedId;
    wchar_t name[128];
    wchar_t description[128];
    wchar_t type[128];  // the account type as its QIF word
    wchar_t phone[30];
    wchar_t info[30];
    wchar_t routing[30];
    wchar_t address[30];
    DWORD balanceDate;  // hours since 1900
    double balance;
    double creditLimit;
    DWORD flags;
    DWORD iconSize;
    BYTE* iconData;  // owned
    DWORD currencyObjectId;  // memory only
    DWORD walletObjectId;    // memory only
    DWORD currencyId;
    DWORD walletId;
    CeString displayTypeName;  // set by AccountList from the type
    CeString groupName;        // set by AccountList from the type
    // Totals of the display period, in the account's currency (TransactionList).
    double periodPending;
    double periodCleared;
    double periodReconciled;
    DWORD countBefore;
    DWORD countInPeriod;
    DWORD countAll;
    double sumBefore;
    double sumInPeriod;
    double sumAll;
    // The latest date of the account's transactions, hours since 1900 (0: none).
    DWORD lastDate;
};

class AccountList {
public:
    AccountList();
    AccountList(const AccountList&) = delete;
    AccountList& operator=(const AccountList&) = delete;
    virtual ~AccountList();

    // Loads the five group names and ten display names in the current language and fills the
    // maps from the eight QIF type words to them; names the all-accounts entry's type "ALL".
    void BuildTypeNameMaps();
    // Names the all-accounts entry from the program's string table (not the language file).
    void LoadAllAccountsName();

    // No stored accounts.
    void Clear();
    // ResetTotals on every stored account (never on the all-accounts entry).
    void ResetTotals();

    // The number of stored accounts, plus 1 with the all-accounts entry.
    int GetCount(bool includeAll) const;
    // The account at a position of the sorted index; with includeAll position 0 is the
    // all-accounts entry and position p is index slot p - 1. Null outside the range.
    AccountRecord* GetAt(int position, bool includeAll);
    // The same over the stored accounts in storage order.
    AccountRecord* GetAtStorage(int position, bool includeAll);
    // kAllAccountsId gives the all-accounts entry; otherwise the stored account with that
    // object id, or null.
    AccountRecord* FindById(CEOID objectId);
    // 0 gives the all-accounts entry; otherwise the first stored account with that stored id,
    // or null.
    AccountRecord* FindByStoredId(DWORD storedId);
    // The object id of the first stored account with that stored id, or 0.
    CEOID FindIdByStoredId(DWORD storedId) const;
    // The first stored account whose name equals the text exactly (case counts), or null.
    AccountRecord* FindByName(const wchar_t* name);
    // The currency stored id of the account FindById gives, or 0.
    DWORD GetCurrencyOfAccount(CEOID objectId);

    // Appends a copy (the record passed keeps its icon) and sets the copy's group and display
    // names from its type; the copy goes last in the sorted index.
    void Add(const AccountRecord& record);
    // Replaces the account with the record's object id by a copy with fresh names, then frees
    // the icon of the record passed. Nothing when no account has that id.
    void Update(CEOID objectId, AccountRecord& record);
    // Removes the first account with that object id, closing the gap in storage order and in
    // the sorted index. Nothing when absent.
    void RemoveById(CEOID objectId);
    // Rebuilds the sorted index in storage order and sorts it: mode 0 by name, 1 by group,
    // display type and name, 2 by group and name (names without regard to case; a group or
    // type that is empty on either side counts as equal); any other mode keeps storage order.
    // Accounts without an object id go last. Nothing with fewer than 2 accounts.
    void Sort(int mode);

    // The group of a QIF type word; "Unknown" when the word is none of the eight.
    CeString GroupForQifType(const wchar_t* word) const;
    // The display name of a QIF type word; "Unknown" when the word is none of the eight.
    CeString DisplayTypeForQifType(const wchar_t* word) const;
    // The localized group name of index 0 to 4, display name of index 0 to 9 and QIF word of
    // index 0 to 9 (ALL, Asset, Bank, Cash, CCard, Oth L, Oth A, Port, Invst, Unknown); empty
    // outside.
    static CeString GroupName(int index);
    static CeString DisplayTypeName(int index);
    static CeString QifTypeName(int index);

    // The built-in all-accounts entry.
    AccountRecord& AllAccounts() { return allAccounts_; }

private:
    void SetNames(AccountRecord& record) const;

    AccountRecord allAccounts_;
    std::vector<AccountRecord> records_;  // storage order
    std::vector<int> sorted_;             // positions in records_, display order
    CeStringMap groupMap_;
    CeStringMap displayTypeMap_;
    std::vector<CeString> groupNames_;
    std::vector<CeString> displayTypeNames_;
};
