// Wallets: WalletRecord, a named group of accounts, and WalletTable, the in-memory table of the
// wallet database ("OrvikPursa21_Entities") with its built-in all-wallets entry. Accounts and
// transaction sides name their wallet by its stored id.
#pragma once

#include <foundation/CeString.h>

#include <platform/propdb.h>
#include <platform/types.h>

#include <vector>

// The object id and stored id of the built-in all-wallets entry.
inline constexpr DWORD kAllWalletsId = 0xFFFFFFFFu;

class WalletRecord {
public:
    WalletRecord();
    WalletRecord(const WalletRecord& other) = default;
    WalletRecord& operator=(const WalletRecord& other) = default;
    virtual ~WalletRecord();

    // Stored id 0 and the name empty; the object id stays.
    void Reset();

    DWORD storedId;
    CEOID objectId;  // 0: an empty slot
    CeString name;
};

class WalletTable {
public:
    // No wallets; the all-wallets entry with both ids -1 and an empty name.
    WalletTable();
    WalletTable(const WalletTable&) = delete;
    WalletTable& operator=(const WalletTable&) = delete;
    virtual ~WalletTable();

    // Names the all-wallets entry in the current language ("<All Wallets>").
    void LoadAllWalletsName();
    void Clear();
    // Appends a copy of the record with that object id.
    void Add(CEOID objectId, const WalletRecord& record);
    // Removes the record at the index, moving later ones down; nothing outside the range.
    void RemoveAt(int index);
    // Removes the first record with that object id; nothing when absent.
    void RemoveById(CEOID objectId);
    // The record FindById gives takes the stored id, object id and name of `record`.
    void Update(CEOID objectId, const WalletRecord& record);
    // Without `withAll` the record at the index; with it, index 0 is the all-wallets entry and
    // index i the record at i - 1. Null outside.
    WalletRecord* GetAt(int index, bool withAll);
    // The stored wallets, without the all-wallets entry.
    int GetCount() const { return static_cast<int>(records_.size()); }
    // kAllWalletsId gives the all-wallets entry; otherwise the first record with that object
    // id, or null.
    WalletRecord* FindById(CEOID objectId);
    // The first stored record with that stored id, or null (the all-wallets entry is not
    // searched).
    WalletRecord* FindByStoredId(DWORD storedId);
    // Sorts the records: those with an object id first, then by name without regard to case,
    // then the larger stored id first.
    void Sort();

    // The built-in all-wallets entry.
    WalletRecord& AllWallets() { return allWallets_; }

private:
    std::vector<WalletRecord> records_;
    WalletRecord allWallets_;
};
