/*
 * Implements the category record, which owns its icon buffer and copies or moves it with the rest
 * of its fields, and the in-memory category table. The table keeps records in storage order,
 * reachable by object id through an index of position plus one, and by stored id through a lookup
 * that is built on first use and dropped by every change. Add finds a parent only among records
 * added before it, so records should arrive parents first. Sort builds the display view, indents
 * and income count, which GetAtOfKind, GetCountOfKind and ComputeShares read; until the next Sort,
 * records added since are missing from that view.
 */
#include <data/CategoryTable.h>

#include <data/IconBuffer.h>

#include <context/Labels.h>

#include <foundation/StringUtils.h>

#include <platform/textcase.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <unordered_map>

namespace {

// The part of a full name (cut to kMaxCategoryName characters) before its last colon, and the
// position of that colon (-1 when there is none).
int LastColon(const std::wstring& name) {
    // Gives the position of the last colon: "Auto:Fuel" gives 4, "Auto" gives -1.
    size_t colon = name.rfind(L':');
    return colon == std::wstring::npos ? -1 : static_cast<int>(colon);
}

std::wstring CutName(const CeString& fullName) {
    std::wstring name(fullName.GetText());
    if (name.size() > static_cast<size_t>(kMaxCategoryName)) name.resize(kMaxCategoryName);
    return name;
}

// The key by which full names sort: folded to lower case, each colon replaced by a tab, which
// orders below every printable character, so that "Auto:Fuel" follows "Auto" directly and
// comes before "Auto Club".
std::wstring SortKey(const CeString& fullName) {
    // "Auto:Fuel" becomes "auto\tfuel", which sorts before "auto club" because the tab is below
    // the space.
    std::wstring key(fullName.GetText());
    std::replace(key.begin(), key.end(), L':', L'\t');
    _wcslwr(key.data());
    return key;
}

}  // namespace

// ---- CategoryRecord ----

CategoryRecord::CategoryRecord() {
    // The icon pointer must be null before Reset, which frees it.
    iconSize = 0;
    iconData = nullptr;
    Reset();
}

// Delegates to the default constructor so that Reset inside Assign frees a null icon, not an
// uninitialized one.
CategoryRecord::CategoryRecord(const CategoryRecord& other) : CategoryRecord() { Assign(other); }

CategoryRecord& CategoryRecord::operator=(const CategoryRecord& other) {
    if (this != &other) Assign(other);
    return *this;
}

CategoryRecord::CategoryRecord(CategoryRecord&& other) noexcept : CategoryRecord() { *this = std::move(other); }

CategoryRecord& CategoryRecord::operator=(CategoryRecord&& other) noexcept {
    if (this == &other) return *this;
    // The icon moves: it is taken out first so that Assign has none to copy.
    BYTE* icon = nullptr;
    DWORD size = 0;
    // Because Assign leaves share, its flag and the dates zeroed, the move sets them afterwards,
    // so a move keeps every field and a copy does not.
    TakeIcon(icon, size, other.iconData, other.iconSize);
    Assign(other);
    TakeIcon(iconData, iconSize, icon, size);
    share = other.share;
    inShare = other.inShare;
    lastDate = other.lastDate;
    firstDate = other.firstDate;
    return *this;
}

CategoryRecord::~CategoryRecord() { FreeIcon(); }

void CategoryRecord::FreeIcon() { ReleaseIcon(iconData, iconSize); }

// Unlike ResetTotals, this also clears lastDate and firstDate.
void CategoryRecord::Reset() {
    objectId = 0;
    storedId = 0;
    fullName.Empty();
    leafName[0] = 0;
    reserved1 = 0;
    kind = 0;
    reserved2 = 0;
    parentId = 0;
    indent = 0;
    lastDate = firstDate = 0;
    FreeIcon();
    ResetTotals();
}

void CategoryRecord::ResetTotals() {
    share = 0.0;
    inShare = false;
    periodPending = periodCleared = periodReconciled = 0.0;
    countBefore = countInPeriod = countAll = 0;
    sumBefore = sumInPeriod = sumAll = 0.0;
}

void CategoryRecord::Assign(const CategoryRecord& source) {
    // The self-check must come before Reset, which would otherwise wipe the source before it is
    // read.
    if (this == &source) return;
    Reset();
    objectId = source.objectId;
    storedId = source.storedId;
    fullName = source.fullName;
    std::wmemcpy(leafName, source.leafName, 64);
    reserved1 = source.reserved1;
    kind = source.kind;
    reserved2 = source.reserved2;
    parentId = source.parentId;
    indent = source.indent;
    periodPending = source.periodPending;
    periodCleared = source.periodCleared;
    periodReconciled = source.periodReconciled;
    countBefore = source.countBefore;
    countInPeriod = source.countInPeriod;
    countAll = source.countAll;
    sumBefore = source.sumBefore;
    sumInPeriod = source.sumInPeriod;
    sumAll = source.sumAll;
    CopyIcon(iconData, iconSize, source.iconData, source.iconSize);
}

const CeString& CategoryRecord::GetTypeLabel() const { return IsIncome() ? g_IncomeLabel : g_ExpenseLabel; }

// ---- CategoryTable ----

CategoryTable::CategoryTable() = default;

CategoryTable::~CategoryTable() = default;

void CategoryTable::Clear() {
    records_.clear();
    sorted_.clear();
    idIndex_.RemoveAll();
    incomeCount_ = 0;
    // The next FindByStoredId rebuilds the lookup. GetAtOfKind returns null until Sort runs again.
    InvalidateStoredIds();
}

void CategoryTable::ResetTotals() {
    for (CategoryRecord& record : records_) record.ResetTotals();
}

// Without a colon (colon -1), the leaf is the whole name. A name starting with a colon, or one
// whose parent is not yet in the table, keeps the parentId the record brought. The parent is
// written into the passed record before the copy is appended, so both carry it.
void CategoryTable::Add(CEOID objectId, CategoryRecord& record) {
    std::wstring name = CutName(record.fullName);
    int colon = LastColon(name);
    if (colon > 0) {
        if (CategoryRecord* parent = FindByFullName(name.substr(0, static_cast<size_t>(colon)).c_str()))
            record.parentId = parent->objectId;
    }
    CopyTextN(record.leafName, 64, name.c_str() + colon + 1, -1);
    records_.push_back(record);
    records_.back().objectId = objectId;
    // One is added to the position so that the index's 0 can mean absent.
    idIndex_.SetAt(objectId, records_.size());
    InvalidateStoredIds();
}

// Assign resets the target first, so its share and dates become 0. The caller's record loses its
// icon after the copy.
void CategoryTable::Update(CEOID objectId, CategoryRecord& record) {
    CategoryRecord* target = FindById(objectId);
    if (!target) return;
    target->Assign(record);
    record.FreeIcon();
    InvalidateStoredIds();
}

CategoryRecord* CategoryTable::GetAtStorage(int position) {
    if (position < 0 || position >= GetCount()) return nullptr;
    return &records_[static_cast<size_t>(position)];
}

CategoryRecord* CategoryTable::FindById(CEOID objectId) {
    ULONG_PTR position = idIndex_.ValueOf(objectId);
    // An index entry that points past the vector or at a record with another object id yields
    // null.
    if (position == 0 || position > records_.size()) return nullptr;
    CategoryRecord& record = records_[position - 1];
    return record.objectId == objectId ? &record : nullptr;
}

// The flag is checked again under the lock, so a thread that waited does not rebuild. The flag is
// set only after the lookup is complete.
void CategoryTable::BuildStoredIds() {
    std::lock_guard<std::mutex> lock(storedIdsBuild_);
    if (storedIdsValid_) return;
    storedIds_.Reset(records_.size());
    firstWithoutStoredId_ = -1;
    for (size_t i = 0; i < records_.size(); ++i) {
        storedIds_.Add(records_[i].storedId, static_cast<int>(i));
        if (records_[i].storedId == 0 && firstWithoutStoredId_ < 0) firstWithoutStoredId_ = static_cast<int>(i);
    }
    storedIdsValid_ = true;
}

CategoryRecord* CategoryTable::FindByStoredId(DWORD storedId) {
    if (!storedIdsValid_) BuildStoredIds();
    // Stored id 0 is answered from the remembered first position, not from the lookup.
    int found = storedId == 0 ? firstWithoutStoredId_ : storedIds_.Find(storedId, -1);
    return found < 0 ? nullptr : &records_[static_cast<size_t>(found)];
}

CEOID CategoryTable::FindIdByStoredId(DWORD storedId) {
    CategoryRecord* record = FindByStoredId(storedId);
    return record ? record->objectId : 0;
}

CategoryRecord* CategoryTable::FindByFullName(const wchar_t* name) {
    if (!name) return nullptr;
    // Names equal but for case are of one length: the length rules out most names at once.
    const auto length = static_cast<int>(std::wcslen(name));
    for (CategoryRecord& record : records_)
        if (record.fullName.GetLength() == length && _wcsicmp(record.fullName.GetText(), name) == 0) return &record;
    return nullptr;
}

CeString CategoryTable::ParentNameOf(const CeString& fullName) {
    // "Auto:Fuel" gives "Auto". ":Fuel", with its colon at 0, gives the empty string.
    int colon = fullName.ReverseFind(L':');
    return colon > 0 ? fullName.Left(colon) : CeString();
}

bool CategoryTable::IsLeaf(CEOID objectId) const {
    auto self = std::find_if(records_.begin(), records_.end(),
                             [objectId](const CategoryRecord& r) { return r.objectId == objectId; });
    // Object id 0 marks an empty slot and never counts as a leaf.
    if (objectId == 0 || self == records_.end()) return false;
    // A child names its parent by the part of its full name before the last colon.
    return std::none_of(records_.begin(), records_.end(), [&](const CategoryRecord& r) {
        // A record counts as a child if its parentId names this record, or if its name before the
        // last colon matches this record's full name without regard to case. This catches children
        // whose parent was added after them.
        if (&r == &*self) return false;
        if (r.parentId == objectId) return true;
        CeString parent = ParentNameOf(r.fullName);
        return !parent.IsEmpty() && _wcsicmp(parent.GetText(), self->fullName.GetText()) == 0;
    });
}

// Relies on Sort placing income first. With an income count of 3 and 10 records, 'E' index 2 is
// sorted position 5.
CategoryRecord* CategoryTable::GetAtOfKind(int index, WORD kind) {
    int first = 0, end = 0;
    switch (kind) {
    case 'A':
        end = GetCount();
        break;
    case 'I':
        end = incomeCount_;
        break;
    case 'E':
        first = incomeCount_;
        end = GetCount();
        break;
    default:
        return nullptr;
    }
    int position = first + index;
    // The size check also covers records added since the last Sort.
    if (index < 0 || position >= end || position >= static_cast<int>(sorted_.size())) return nullptr;
    return &records_[static_cast<size_t>(sorted_[static_cast<size_t>(position)])];
}

int CategoryTable::GetCountOfKind(WORD kind) const {
    switch (kind) {
    case 'A':
        return GetCount();
    case 'I':
        return incomeCount_;
    case 'E':
        return GetCount() - incomeCount_;
    default:
        return 0;
    }
}

void CategoryTable::Sort() {
    const size_t n = records_.size();
    std::vector<std::wstring> keys;
    keys.reserve(n);
    // Each key is built once per record, not on every comparison.
    for (const CategoryRecord& record : records_) keys.push_back(SortKey(record.fullName));
    sorted_.resize(n);
    for (size_t i = 0; i < n; ++i) sorted_[i] = static_cast<int>(i);
    std::sort(sorted_.begin(), sorted_.end(), [&](int ia, int ib) {
        const CategoryRecord& a = records_[static_cast<size_t>(ia)];
        const CategoryRecord& b = records_[static_cast<size_t>(ib)];
        // Records with object id 0 sort last. Kinds are compared by value, so 'i' (105) comes
        // before 'I' (73), which comes before 'E' (69).
        if ((a.objectId == 0) != (b.objectId == 0)) return b.objectId == 0;
        if (a.kind != b.kind) return a.kind > b.kind;
        return keys[static_cast<size_t>(ia)] < keys[static_cast<size_t>(ib)];
    });
    // A child's indent is its parent's plus 8 when the parent comes before it in display order.
    std::unordered_map<CEOID, LONG> placed;
    for (int position : sorted_) {
        CategoryRecord& record = records_[static_cast<size_t>(position)];
        record.indent = 0;
        if (record.parentId) {
            auto parent = placed.find(record.parentId);
            if (parent != placed.end()) record.indent = parent->second + 8;
        }
        placed.emplace(record.objectId, record.indent);
    }
    incomeCount_ = static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                                  [](const CategoryRecord& r) { return r.IsIncome(); }));
}

// Income sums of 300 and 100 give shares 0.75 and 0.25. Expense sums of -30 and -10 over a total
// of -40 give the same 0.75 and 0.25.
void CategoryTable::ComputeShares() {
    auto sharePart = [this](int first, int end, bool income) {
        double total = 0.0;
        for (int p = first; p < end && p < static_cast<int>(sorted_.size()); ++p) {
            CategoryRecord& r = records_[static_cast<size_t>(sorted_[static_cast<size_t>(p)])];
            r.inShare = income ? r.sumInPeriod > 0 : r.sumInPeriod < 0;
            if (r.inShare) total += r.sumInPeriod;
        }
        // A part with no positive income total (or no negative expense total) returns after the
        // inShare flags are updated, leaving the earlier shares in place.
        if (income ? !(total > 0) : !(total < 0)) return;
        for (int p = first; p < end && p < static_cast<int>(sorted_.size()); ++p) {
            CategoryRecord& r = records_[static_cast<size_t>(sorted_[static_cast<size_t>(p)])];
            r.share = r.inShare ? r.sumInPeriod / total : 0.0;
        }
    };
    sharePart(0, incomeCount_, true);
    sharePart(incomeCount_, GetCount(), false);
}
