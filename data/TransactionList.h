// Transactions: TransactionRecord, one booking on one account (or one side of a transfer), and
// TransactionList, the in-memory table of the transaction database with its sort order, its
// filtered view, its transfer linking and the balances and totals computed over it.
//
// A transfer between two accounts is two records, one on each account, that name each other as
// partners; the side on the giving account holds the negative amount. Removed entries stay in
// the list as empty entries (object id 0) until it is cleared or reloaded; every sort moves
// them to the end.
//
// The list hands its entries out read-only and changes them only through its own operations,
// so that it knows when its order and the account totals computed from it still hold.
#pragma once

#include <foundation/CeString.h>

#include <platform/large_block.h>
#include <platform/propdb.h>
#include <platform/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AccountList;
class CategoryTable;
class PayeeTable;
class SplitTable;
class TransactionFilter;

// Transaction states.
inline constexpr WORD kStateReconciled = 'X';
inline constexpr WORD kStateCleared = '*';
inline constexpr WORD kStatePending = 'P';

class TransactionRecord {
public:
    // An empty record (Reset).
    TransactionRecord();
    // Copies every field; the three texts get characters of their own.
    TransactionRecord(const TransactionRecord& other) = default;
    // Copies every field; the texts are shared.
    TransactionRecord& operator=(const TransactionRecord& other) = default;
    virtual ~TransactionRecord();

    // Every id, the date, amount, rate (0.0), split count, flags, template and recurrence id 0,
    // the texts empty, the state 'P'.
    void Reset();

    bool IsTransfer() const { return transferAccountObjectId != 0; }
    // The amount in the account's currency, on which balances, totals and the income and
    // expense tests work: amount times rate. The giving (negative) side of a transfer between
    // two currencies holds its amount in its own account's currency already (the rate converts
    // into the other side's currency), so for it the amount itself; so for both sides of a
    // transfer within one currency, which has nothing to convert (an earlier version stored
    // such transfers with whatever rate was typed).
    double AccountAmount() const {
        bool transfer = transferAccountObjectId != 0 || transferAccountId != 0;
        if (transfer && (currencyId == transferCurrencyId || amount < 0)) return amount;
        return amount * rate;
    }

    CEOID objectId;
    CEOID partnerObjectId;
    CEOID accountObjectId;
    CEOID transferAccountObjectId;
    CEOID categoryObjectId;
    CEOID payeeObjectId;
    CEOID currencyObjectId;          // memory only
    CEOID transferCurrencyObjectId;  // memory only
    CEOID walletObjectId;            // memory only
    CEOID transferWalletObjectId;    // memory only
    DWORD storedId;
    DWORD partnerId;
    DWORD accountId;
    DWORD transferAccountId;
    DWORD categoryId;
    DWORD currencyId;
    DWORD transferCurrencyId;
    DWORD walletId;
    DWORD transferWalletId;
    DWORD date;  // hours since 1900
    double amount;  // in the transaction's currency
    double rate;    // into the account's currency (a transfer: to-currency units per from unit)
    CeString number;
    CeString payee;
    CeString memo;
    DWORD hasSplits;  // the number of split rows; 0 when not split
    DWORD flags;
    // The two short fields side by side, so that a record takes no padding for them: a
    // large file holds many records.
    WORD state;          // 'X' reconciled, '*' cleared, anything else pending
    SHORT templateKind;  // non-zero: a template
    DWORD recurrenceId;
};

// Copies every field of `source` into `target`; the texts are shared.
void CopyTransactionRecord(TransactionRecord& target, const TransactionRecord& source);
// Constructs `target` (raw storage) as a copy of `source` with texts of its own.
void CopyConstructTransactionRecord(TransactionRecord* target, const TransactionRecord& source);

// Sort fields of the list.
enum TransactionSortField : LONG {
    kSortByDate = 0,        // date; equal dates by stored id
    kSortByPayeeCategory,   // payee text; equal payees by category full name
    kSortByState,           // state letter
    kSortByAmount,          // account amount
    kSortByPayee,           // payee text
    kSortByCategory,        // category full name
};
// Sort directions: larger keys first, or smaller keys first. Any other value makes every key
// compare equal.
inline constexpr LONG kSortDescending = 0;
inline constexpr LONG kSortAscending = 2;

// Transaction records in blocks that never move.
class TransactionBlocks {
public:
    // The records of a small block; blocks that hold kLargeStep records already grow by large
    // blocks, of as many records as a large page holds, so that filling a large list (a load,
    // an import) faults once a large page instead of once a small page.
    static constexpr size_t kGrowStep = 160;
    static constexpr size_t kLargeStep = platform::kLargeBlockBytes / sizeof(TransactionRecord);

    TransactionBlocks() = default;
    // Takes over the blocks of `other`, which is left empty.
    TransactionBlocks(TransactionBlocks&& other) noexcept
        : blocks_(std::move(other.blocks_)), usedInLastBlock_(std::exchange(other.usedInLastBlock_, 0)) {}
    // Appends a record that `fill` writes straight into a reset slot, and its address to
    // `entries`; when `fill` returns false nothing is added. Returns what `fill` returned.
    template <class Fill>
    bool AddFilled(std::vector<TransactionRecord*>& entries, Fill&& fill) {
        TransactionRecord* entry = NewRecord();
        if (!fill(*entry)) {
            // The slot stays the next one handed out, reset again.
            entry->Reset();
            --usedInLastBlock_;
            return false;
        }
        entries.push_back(entry);
        return true;
    }
    // The writable record of `entry` when it lies in these blocks, or null.
    TransactionRecord* Own(const TransactionRecord* entry) const;
    // Takes over the blocks of `other`, which is left empty; the records stay where they are.
    void Take(TransactionBlocks&& other);
    void Clear();

private:
    TransactionRecord* NewRecord();
    // Room for `capacity` records, of which the first `made` are constructed: a slot is made
    // when it is first handed out, so that room a block never uses costs no memory.
    struct Block {
        explicit Block(size_t size);
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block();
        TransactionRecord* records;
        size_t capacity;
        size_t made = 0;
    };
    std::vector<std::unique_ptr<Block>> blocks_;
    size_t usedInLastBlock_ = 0;
};

// The key of a record under the date sort, ascending: its date, equal dates by stored id.
inline std::uint64_t DateSortKey(const TransactionRecord& record) {
    return std::uint64_t{record.date} << 32 | record.storedId;
}

// Whether the record is a transfer side that can have a partner: a transfer to another account.
inline bool CanHavePartner(const TransactionRecord& r) {
    return r.transferAccountObjectId != 0 && r.transferAccountObjectId != r.accountObjectId;
}

// Whether the record is a transfer side standing without its other side, as an import stores a
// side whose file brought none: a list links every side it can, so a side left unlinked has none.
inline bool IsLoneTransferSide(const TransactionRecord& r) { return CanHavePartner(r) && r.partnerObjectId == 0; }

// What linking after a load needs of a transfer side, noted while the record is at hand.
struct TransferSide {
    explicit TransferSide(TransactionRecord& r)
        : entry(&r),
          objectId(r.objectId),
          storedId(r.storedId),
          partnerId(r.partnerId),
          unlinked(r.partnerObjectId == 0) {}
    TransactionRecord* entry;
    CEOID objectId;
    DWORD storedId;
    DWORD partnerId;
    bool unlinked;
};

// Records built apart from a list, as a load builds them on several threads at once, and then
// handed to the list in order (TransactionList::Append). Each record's date sort key is taken
// while the record is at hand, and the transfer sides are noted, so that the list's first sort
// and linking need not visit every record again.
class TransactionRun {
public:
    // As TransactionList::AddFilled.
    template <class Fill>
    bool AddFilled(Fill&& fill) {
        if (!blocks_.AddFilled(entries_, std::forward<Fill>(fill))) return false;
        const TransactionRecord& entry = *entries_.back();
        // The keys serve only for entries that are not empty.
        keyed_ = keyed_ && entry.objectId != 0;
        dateKeys_.push_back(DateSortKey(entry));
        if (CanHavePartner(entry)) sides_.emplace_back(*entries_.back());
        return true;
    }
    size_t GetCount() const { return entries_.size(); }
    // The record at `index` (below GetCount).
    const TransactionRecord& GetAt(size_t index) const { return *entries_[index]; }
    // The record at `index`, to be changed after it was added: the run then brings the list no
    // keys or sides, and the list takes its records as it takes any added entries.
    TransactionRecord& Rewrite(size_t index) {
        keyed_ = false;
        sides_.clear();
        return *entries_[index];
    }

private:
    friend class TransactionList;
    TransactionBlocks blocks_;
    std::vector<TransactionRecord*> entries_;
    std::vector<std::uint64_t> dateKeys_;
    std::vector<TransferSide> sides_;
    bool keyed_ = true;
};

class TransactionList {
public:
    TransactionList();
    TransactionList(const TransactionList&) = delete;
    TransactionList& operator=(const TransactionList&) = delete;
    virtual ~TransactionList();

    // No entries; the filtered view empty.
    void Clear();
    // Appends a copy (texts shared); with `sort`, Sort.
    void Add(const TransactionRecord& record, bool sort);
    // Appends an entry that `fill` writes straight into a reset record, as a load does, without
    // a copy; when `fill` returns false nothing is added. Returns what `fill` returned.
    template <class Fill>
    bool AddFilled(Fill&& fill) {
        if (!blocks_.AddFilled(entries_, std::forward<Fill>(fill))) return false;
        Changed(Change::kAdded);
        return true;
    }
    // Makes room for that many entries in all.
    void Reserve(size_t count);
    // Appends the entries of `run`, in its order, and takes over their records; `run` is left
    // empty.
    void Append(TransactionRun&& run);
    // Copies the record over the entry with the same object id (nothing when absent); with
    // `sort`, Sort.
    void Update(const TransactionRecord& record, bool sort);
    // Copies the record over `entry`, an entry this list handed out; nothing (false) for a
    // pointer that is not one of its entries.
    bool UpdateEntry(const TransactionRecord* entry, const TransactionRecord& record);
    // The entry with that object id becomes empty: object id 0, amount 0.0; with `sort`, Sort.
    void MarkRemoved(CEOID objectId, bool sort);

    // Entries, empty ones included.
    int GetCount() const { return static_cast<int>(entries_.size()); }
    // Entries whose object id is not 0.
    int CountLive() const;
    // The entry at the index, or null outside 0 to count - 1.
    const TransactionRecord* GetAt(int index) const;
    // The first entry with that object id, or null; 0 finds nothing.
    const TransactionRecord* FindById(CEOID objectId) const;
    // The first entry with that stored id, or null.
    const TransactionRecord* FindByStoredId(DWORD storedId) const;

    // Sorts the entries by the sort field and direction; empty entries last. Entries equal on
    // every key may come in either order; up to 16 entries out of place at the end of an
    // otherwise sorted list (the usual case after an add) are placed as a stable sort of the
    // whole list places them: after every entry with equal keys before them.
    void Sort();
    // Three-way comparison of two entries by the sort field and direction: negative when a
    // goes first.
    int CompareTransactions(const TransactionRecord& a, const TransactionRecord& b) const;
    LONG sortField = kSortByDate;
    LONG sortDirection = kSortDescending;

    // The full name of the category with that object id in the data manager's category table,
    // or the empty string.
    static CeString CategoryNameOf(CEOID categoryObjectId);
    // The largest number text of the account's entries read as a decimal integer (a text
    // without leading digits reads as 0); 0 when none is above 0.
    LONG HighestChequeNumber(CEOID accountObjectId) const;
    // Whether some template that is no transfer has an account amount of 0 or more; a
    // negative one; whether some template is a transfer.
    bool HasIncomeTemplate() const;
    bool HasExpenseTemplate() const;
    bool HasTransferTemplate() const;

    // Fills the filtered view with every entry, in list order, whose account, transfer account,
    // category and payee object ids equal the given ones (-1 skips a test) and whose flags
    // share a bit with `flagMask`; returns the view count.
    int Filter(CEOID accountObjectId, CEOID transferAccountObjectId, CEOID categoryObjectId, CEOID payeeObjectId,
               DWORD flagMask);
    // Fills the filtered view with the entries, in list order, that the filter passes; returns
    // the view count.
    int FilterByMatch(const TransactionFilter& filter);
    int GetFilteredCount() const { return static_cast<int>(view_.size()); }
    // The entry at that place of the view, or null. The view is valid until the list changes.
    const TransactionRecord* GetFilteredAt(int index) const;

    // The entry to link with `record`, an entry of this list, as its transfer partner: the
    // first, in list order, on the record's transfer account, naming the record's account as
    // its transfer account, both without category, of the same date, not empty, not linked yet,
    // whose amount cancels the record's (account amounts summing to less than 0.01 in size;
    // amounts themselves for two sides between different currencies). Both are linked (object
    // ids and stored ids); with `save`, both are rewritten. Null when there is none, or when the
    // record is null, not an entry of this list, no transfer or a transfer to its own account.
    const TransactionRecord* FindTransferPartner(const TransactionRecord* record, bool save);
    // Links every unlinked transfer side: by its partner stored id when it has one (nothing is
    // written), else by FindTransferPartner with saving. Nothing to do after LinkLoadedPartners
    // linked every side, until an entry is added or rewritten.
    void LinkTransferPartners();
    // Links the transfer sides of a list that holds nothing but the runs appended since it was
    // cleared, before it is sorted, when each side names its partner by a stored id that only
    // that partner holds and is named back (the usual case after a load): then the order of
    // linking makes no difference and nothing is written, and the sides and the keys the runs
    // brought tell the pairs without a pass over the records. False, with nothing linked,
    // otherwise; LinkTransferPartners then links them one by one.
    bool LinkLoadedPartners();

    // Balances and totals of a period (start included, end excluded), in hours since 1900.
    // Resets and fills the totals of every stored account from the non-template entries. When
    // the accounts hold what the last account totals of this list left in them (the same
    // accounts with the same totals), for the same period, and the list has not changed since,
    // they are current and are left as they are.
    void ComputeAccountTotals(DWORD periodStart, DWORD periodEnd, AccountList& accounts) const;
    // Resets and fills the totals of every category, converted into the home currency (split
    // rows under their own categories), then computes the shares.
    void ComputeCategoryTotals(DWORD periodStart, DWORD periodEnd, const SplitTable& allSplits,
                               CategoryTable& categories, AccountList& accounts) const;
    // Resets and fills the totals of every payee, converted into the home currency.
    void ComputePayeeTotals(DWORD periodStart, DWORD periodEnd, PayeeTable& payees) const;
    // The three above in one pass over the list, with the same results; the payees are
    // converted by the factors of `accounts`.
    void ComputeTotals(DWORD periodStart, DWORD periodEnd, const SplitTable& allSplits, CategoryTable& categories,
                       AccountList& accounts, PayeeTable& payees) const;
    // The sum of the positive (negative) account amounts booked under that category stored id
    // dated from `first` to `last`, both included: the entries of that category and the split
    // rows of it (a row's amount times its entry's rate; a split entry counts only through its
    // rows of `allSplits`), none converted between currencies.
    double SumIncomeForCategory(DWORD categoryId, DWORD first, DWORD last, const SplitTable& allSplits) const;
    double SumExpenseForCategory(DWORD categoryId, DWORD first, DWORD last, const SplitTable& allSplits) const;
    // The income and expense of a category between two dates, as the two sums above give them.
    struct CategorySums {
        DWORD categoryId;
        DWORD first;
        DWORD last;
        double income = 0.0;
        double expense = 0.0;
    };
    // Fills the income and expense of every range in one pass over the list.
    void SumForCategories(std::vector<CategorySums>& ranges, const SplitTable& allSplits) const;

private:
    // The first entry with that object id, writable; 0 finds nothing.
    TransactionRecord* EntryWithId(CEOID objectId) const;
    // The writable record of an entry this list handed out, or null for any other pointer.
    TransactionRecord* OwnEntry(const TransactionRecord* entry) const;
    // What a change did to the list.
    enum class Change {
        kLinks,      // transfer sides linked: nothing the keys or the order rest on
        kOrder,      // entries moved
        kAdded,      // entries added at the end: the entries before them stay in order
        kRewritten,  // entries rewritten or removed, or the list emptied
    };
    // Notes a change: every change is counted; the date keys and the noted sides go with any
    // change but a link, the known order with a rewrite, and the knowledge that every side is
    // linked with an addition or a rewrite.
    void Changed(Change change);
    // Links two transfer sides (object ids and stored ids); with `save`, rewrites both.
    void LinkSides(TransactionRecord& r, TransactionRecord& b, bool save);
    // Calls `take` with every entry, in list order. The records lie in the order they were
    // read, not in list order: the next ones are fetched while this one is taken.
    template <class Take>
    void ForEachEntry(Take&& take) const {
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (i + kReadAhead < count) {
                const char* ahead = reinterpret_cast<const char*>(entries_[i + kReadAhead]);
                for (size_t line = 0; line < sizeof(TransactionRecord); line += 64) __builtin_prefetch(ahead + line);
            }
            take(entries_[i]);
        }
    }
    // Calls `take` with every entry that is not empty, in list order.
    template <class Take>
    void ForEachLive(Take&& take) const {
        ForEachEntry([&](const TransactionRecord* entry) {
            if (entry->objectId != 0) take(*entry);
        });
    }
    static constexpr size_t kReadAhead = 8;
    // The longest tail of added entries that Sort places one by one.
    static constexpr size_t kStableTail = 16;
    // Whether the accounts hold the account totals of this list as it stands for that period.
    bool AccountTotalsCurrent(DWORD periodStart, DWORD periodEnd, AccountList& accounts) const;
    // Notes the account totals just computed into the accounts.
    void NoteAccountTotals(DWORD periodStart, DWORD periodEnd, AccountList& accounts) const;

    // Sorts the whole list under the date sort by keys taken once (those the runs brought, when
    // every entry came with one); false (nothing done) under another sort.
    bool SortByDateKeys();

    // The records; entries_ holds them in list order.
    TransactionBlocks blocks_;
    std::vector<TransactionRecord*> entries_;
    // The date sort keys of the entries, one for each, while the list holds nothing but the
    // runs appended since it was last cleared and none of them changed; else empty. Beside
    // them, the transfer sides among those entries, until they are linked.
    std::vector<std::uint64_t> dateKeys_;
    std::vector<TransferSide> keyedSides_;
    // Set while every transfer side of the list is known to be linked.
    bool sidesLinked_ = false;
    std::vector<TransactionRecord*> view_;
    // Counts every change of the entries or their order.
    unsigned long long changes_ = 0;
    // The first sortedCount_ entries are in order by sortedField_ and sortedDirection_; kept
    // by appending, dropped by every other change.
    size_t sortedCount_ = 0;
    LONG sortedField_ = kSortByDate;
    LONG sortedDirection_ = kSortDescending;
    // The account totals last computed: the change count and the period then, and the
    // accounts' object ids and totals as they were left, bit for bit.
    struct AccountTotalsNote {
        unsigned long long changes;
        DWORD periodStart;
        DWORD periodEnd;
        std::vector<std::uint64_t> accounts;
    };
    mutable std::optional<AccountTotalsNote> accountTotals_;
};
