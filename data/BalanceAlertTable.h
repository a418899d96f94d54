// Balance alerts: BalanceAlertRecord, a lower limit on the balance of one account or of all
// accounts, and BalanceAlertTable, a table of them (the data manager's copy of the database,
// and the balance alerts screen's edit copy). Each account has at most one alert.
#pragma once

#include <platform/propdb.h>
#include <platform/types.h>

#include <vector>

class BalanceAlertRecord {
public:
    BalanceAlertRecord() { Reset(); }
    BalanceAlertRecord(const BalanceAlertRecord&) = default;
    BalanceAlertRecord& operator=(const BalanceAlertRecord&) = default;
    virtual ~BalanceAlertRecord() = default;

    void Reset() {
        accountId = 0;
        currencyId = 0;
        sortKey = 0;
        limit = 0.0;
        objectId = 0;
    }
    void Assign(const BalanceAlertRecord& source) { *this = source; }

    DWORD accountId;   // stored id of the account; -1 all accounts; 0 not chosen yet
    DWORD currencyId;  // stored id of the limit's currency; 0 not chosen yet
    DWORD sortKey;     // the order of the alerts
    double limit;      // the alert fires when the balance is below it
    CEOID objectId;    // the database record the row was read from; 0 otherwise
};

// Constructs `target` (raw storage) as a copy of `source`, all five fields.
void CopyBalanceAlertRecord(BalanceAlertRecord* target, const BalanceAlertRecord& source);

class BalanceAlertTable {
public:
    BalanceAlertTable();
    BalanceAlertTable(const BalanceAlertTable&) = delete;
    BalanceAlertTable& operator=(const BalanceAlertTable&) = delete;
    virtual ~BalanceAlertTable();

    // No rows; the capacity stays.
    void Clear();
    int GetCount() const { return static_cast<int>(rows_.size()); }
    // Slots allocated: grows in steps of 16.
    int GetCapacity() const { return capacity_; }
    // The row, or null outside 0 to count - 1.
    BalanceAlertRecord* GetAt(int index);
    // Appends a copy; false and nothing changed when the account is not 0 and another row
    // already has it.
    bool Add(const BalanceAlertRecord& record);
    // Removes the row, moving later rows down; nothing outside the range.
    void RemoveAt(int index);
    // True when no row has that account.
    bool IsAccountFree(DWORD accountId) const;
    // Whether the rows cannot be stored yet: false for an empty table and for one whose only
    // row has account, currency and limit all 0; otherwise true when a row lacks its account
    // or its currency.
    bool HasIncompleteRows() const;
    // Orders the rows by sort key, unsigned ascending.
    void Sort();

private:
    static constexpr int kGrowStep = 16;

    std::vector<BalanceAlertRecord> rows_;
    int capacity_ = 0;
};
