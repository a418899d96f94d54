// Categories: CategoryRecord, one income or expense category with its period totals, and
// CategoryTable, the in-memory table of the category database.
//
// The tree of categories lives only in the full names: a category's full name is its parent's
// full name, a colon and its leaf name ("Auto:Fuel"). The table derives each category's parent
// from its name when it is added, and the display order, indents and income count when it is
// sorted.
#pragma once

#include <foundation/CeMaps.h>
#include <foundation/CeString.h>

#include <data/IdLookup.h>

#include <platform/propdb.h>
#include <platform/types.h>

#include <atomic>
#include <mutex>
#include <vector>

// Category kinds.
inline constexpr WORD kIncomeKind = 'I';
inline constexpr WORD kExpenseKind = 'E';

// The longest full name handled; longer ones are cut.
inline constexpr int kMaxCategoryName = 1023;

struct CategoryRecord {
    CategoryRecord();
    // Copies made by Assign.
    CategoryRecord(const CategoryRecord& other);
    CategoryRecord& operator=(const CategoryRecord& other);
    // Takes every field and the icon of the other, which is left without one.
    CategoryRecord(CategoryRecord&& other) noexcept;
    CategoryRecord& operator=(CategoryRecord&& other) noexcept;
    // Frees the icon buffer.
    ~CategoryRecord();

    // Clears every field and frees the icon the record owns, then ResetTotals.
    void Reset();
    // Share, its flag, the three period sums, the three counts and the three sums to 0; the
    // dates stay.
    void ResetTotals();
    // Reset, then copies ids, names (shared), reserved values, kind, parent, indent, period
    // sums, counts and sums; the icon is duplicated (size rounded up to even, zero-filled).
    // Share, its flag and the dates are not copied.
    void Assign(const CategoryRecord& source);
    // g_IncomeLabel for the kinds 'I' and 'i', g_ExpenseLabel otherwise.
    const CeString& GetTypeLabel() const;
    bool IsIncome() const { return kind == 'I' || kind == 'i'; }
    // Frees the icon buffer and sets the size to 0.
    void FreeIcon();

    CEOID objectId;  // 0: an empty slot
    DWORD storedId;
    CeString fullName;
    wchar_t leafName[64];
    SHORT reserved1;
    WORD kind;  // 'I' (or 'i') income, 'E' expense
    DWORD reserved2;
    CEOID parentId;  // object id of the parent; 0 at the top level
    LONG indent;     // 0 at the top level, the parent's indent plus 8 below it
    DWORD iconSize;
    BYTE* iconData;  // owned
    double share;    // part of the period total of its kind (ComputeShares)
    bool inShare;
    DWORD lastDate;   // largest transaction date the totals met
    DWORD firstDate;  // smallest date the totals kept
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

class CategoryTable {
public:
    CategoryTable();
    CategoryTable(const CategoryTable&) = delete;
    CategoryTable& operator=(const CategoryTable&) = delete;
    virtual ~CategoryTable();

    // No records; the index emptied, the income count 0.
    void Clear();
    // ResetTotals on every record.
    void ResetTotals();
    // Appends a copy of the record under the object id. The record's parent becomes the
    // category named by the part before the last colon of its full name (without regard to
    // case) when there is one, and its leaf name the part after that colon (at most 63
    // characters); the record passed receives both. The sorted view waits for the next Sort.
    void Add(CEOID objectId, CategoryRecord& record);
    // Frees the icon of the record with that object id and assigns the given record to it,
    // then frees the icon of the record passed. Nothing when absent.
    void Update(CEOID objectId, CategoryRecord& record);

    int GetCount() const { return static_cast<int>(records_.size()); }
    // The record at a position in storage order, or null.
    CategoryRecord* GetAtStorage(int position);
    CategoryRecord* FindById(CEOID objectId);
    // The first record in storage order with that stored id, or null.
    CategoryRecord* FindByStoredId(DWORD storedId);
    CEOID FindIdByStoredId(DWORD storedId);
    // The first record whose full name equals the text without regard to case, or null.
    CategoryRecord* FindByFullName(const wchar_t* name);
    CategoryRecord* FindByFullNameString(const CeString& name) { return FindByFullName(name.GetText()); }
    // The part of the full name before its last colon when that colon is not the first
    // character; otherwise the empty string.
    static CeString ParentNameOf(const CeString& fullName);
    // True when a record has that object id and no record names it as its parent.
    bool IsLeaf(CEOID objectId) const;

    // From the sorted view: kind 'A' position `index` of all, 'I' of the income part (the
    // first income-count positions), 'E' of the expense part; null outside the part or for
    // another letter.
    CategoryRecord* GetAtOfKind(int index, WORD kind);
    // 'A' the count, 'I' the income count, 'E' the rest; 0 for another letter.
    int GetCountOfKind(WORD kind) const;
    int GetIncomeCount() const { return incomeCount_; }

    // Rebuilds the sorted view: records with an object id first, then income before expense
    // (the larger kind first), then by full name without regard to case with the colon
    // ordered below every other character, so that a parent's children follow it directly.
    // Sets every indent and the income count.
    void Sort();
    // Sets every record's share of the period total of its kind: positive sums of the income
    // part, negative sums of the expense part. A part whose total is 0 keeps its shares.
    void ComputeShares();

private:
    void InvalidateStoredIds() { storedIdsValid_ = false; }
    // Builds the lookup by stored id unless it stands; once, however many threads ask together.
    void BuildStoredIds();

    std::vector<CategoryRecord> records_;  // storage order
    std::vector<int> sorted_;              // positions in records_, display order
    int incomeCount_ = 0;
    CePtrMap idIndex_;                     // object id -> position + 1
    // Stored id -> first position, built when asked; the first position of stored id 0 apart.
    // Lookups may run on several threads at once (a load lays records out on several) while
    // nothing changes the table; the first to find the lookup missing builds it under the lock.
    IdLookup<int> storedIds_;
    int firstWithoutStoredId_ = -1;
    std::atomic<bool> storedIdsValid_ = false;
    std::mutex storedIdsBuild_;
};
