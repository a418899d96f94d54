// Payees: PayeeRecord, one name that transactions are paid to or received from, with its
// period totals, and PayeeTable, the in-memory table of the payee database. A transaction
// names its payee by text; the table finds a payee by that text.
#pragma once

#include <platform/propdb.h>
#include <platform/types.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Characters kept of a payee name.
inline constexpr int kMaxPayeeName = 63;

struct PayeeRecord {
    // Reset.
    PayeeRecord();
    // Ids, name and both dates 0, then ResetTotals.
    void Reset();
    // The period sums, counts and sums 0.
    void ResetTotals();
    // Copies up to kMaxPayeeName characters of the text into the name.
    void SetName(const wchar_t* text);

    CEOID objectId;  // 0: an empty slot
    DWORD storedId;
    wchar_t name[64];
    DWORD lastDate;
    DWORD firstDate;
    double periodPending;
    double periodCleared;
    double periodReconciled;
    DWORD countBefore;
    DWORD countInPeriod;
    DWORD countAll;
    double sumBefore;
    double sumInPeriod;
    double sumAll;
};

class PayeeTable {
public:
    PayeeTable();
    PayeeTable(const PayeeTable&) = delete;
    PayeeTable& operator=(const PayeeTable&) = delete;
    virtual ~PayeeTable();

    // No payees.
    void Clear();
    // ResetTotals on every payee.
    void ResetTotals();
    // Appends a copy of the record under the object id.
    void Add(CEOID objectId, const PayeeRecord& record);
    // Overwrites the record with that object id (nothing when absent).
    void Update(CEOID objectId, const PayeeRecord& record);
    // Removes the record with that object id, moving later ones down (nothing when absent).
    void RemoveById(CEOID objectId);
    // The record at the position, or null outside 0 to count - 1. A payee's name changes only
    // through the table's operations, which keep the lookup by name in step.
    PayeeRecord* GetAt(int index);
    int GetCount() const { return static_cast<int>(records_.size()); }
    // The payee with that object id, or null.
    PayeeRecord* FindById(CEOID objectId);
    // The first record whose name equals the text exactly (case counts), or null.
    PayeeRecord* FindByName(const wchar_t* name);
    // Its object id, or 0.
    CEOID FindIdByName(const wchar_t* name);
    // Sorts the records in place: those with an object id first, then by name without regard
    // to case. Records that compare equal keep no particular order.
    void Sort();

private:
    std::vector<PayeeRecord> records_;
    // Looks a name up as it is given, without making a string of it first.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::wstring_view name) const { return std::hash<std::wstring_view>{}(name); }
    };
    // Builds the lookup by name unless it stands; once, however many threads ask together.
    void BuildNames();

    // Name -> first position with that name, built when asked, kept up by Add and dropped by
    // every other change. Lookups may run on several threads at once (a load lays records out
    // on several) while nothing changes the table; the first to find the lookup missing builds
    // it under the lock.
    std::unordered_map<std::wstring, int, NameHash, std::equal_to<>> names_;
    std::atomic<bool> namesValid_ = false;
    std::mutex namesBuild_;
};
