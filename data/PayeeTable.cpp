/*
 * Keeps payees in a vector plus a lazily built map from exact name to vector position. Add appends
 * and, while the map stands, enters the new name. Update, RemoveById, Sort and Clear can shift
 * positions or change names, so they only mark the map stale, and the next FindByName rebuilds it
 * under the mutex. Pointers handed out by GetAt and the Find methods point into the vector, so an
 * Add, RemoveById, Sort or Clear can leave them dangling.
 */
#include <data/PayeeTable.h>

#include <foundation/StringUtils.h>

#include <platform/textcase.h>

#include <algorithm>

// ---- PayeeRecord ----

PayeeRecord::PayeeRecord() { Reset(); }

void PayeeRecord::Reset() {
    objectId = 0;
    storedId = 0;
    name[0] = 0;
    lastDate = firstDate = 0;
    ResetTotals();
}

void PayeeRecord::ResetTotals() {
    periodPending = periodCleared = periodReconciled = 0.0;
    countBefore = countInPeriod = countAll = 0;
    sumBefore = sumInPeriod = sumAll = 0.0;
}

// A null text gives an empty name. 64 is the buffer size: 63 characters plus the terminator.
void PayeeRecord::SetName(const wchar_t* text) { CopyTextN(name, 64, text ? text : L"", kMaxPayeeName); }

// ---- PayeeTable ----

PayeeTable::PayeeTable() = default;

PayeeTable::~PayeeTable() = default;

void PayeeTable::Clear() {
    records_.clear();
    namesValid_ = false;
}

void PayeeTable::ResetTotals() {
    for (PayeeRecord& record : records_) record.ResetTotals();
}

void PayeeTable::Add(CEOID objectId, const PayeeRecord& record) {
    records_.push_back(record);
    records_.back().objectId = objectId;
    // The lookup keeps up with an add (a run of writes adds payees between lookups): the new
    // name enters it unless an earlier record holds that name already.
    if (namesValid_) names_.emplace(records_.back().name, static_cast<int>(records_.size() - 1));
}

void PayeeTable::Update(CEOID objectId, const PayeeRecord& record) {
    if (PayeeRecord* target = FindById(objectId)) {
        *target = record;
        // The copied record may carry a different name, so positions in the map can no longer be
        // trusted for it.
        namesValid_ = false;
    }
}

void PayeeTable::RemoveById(CEOID objectId) {
    auto found = std::find_if(records_.begin(), records_.end(),
                              [objectId](const PayeeRecord& r) { return r.objectId == objectId; });
    if (found == records_.end()) return;
    records_.erase(found);
    // erase shifts every later record down one place, which leaves the stored indices stale.
    namesValid_ = false;
}

PayeeRecord* PayeeTable::GetAt(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &records_[static_cast<size_t>(index)];
}

PayeeRecord* PayeeTable::FindById(CEOID objectId) {
    for (PayeeRecord& record : records_)
        if (record.objectId == objectId) return &record;
    return nullptr;
}

void PayeeTable::BuildNames() {
    // The flag is checked again under the lock, so a thread that waited while another built the
    // map returns at once. namesValid_ is set only after the map is complete.
    std::lock_guard<std::mutex> lock(namesBuild_);
    if (namesValid_) return;
    names_.clear();
    for (size_t i = 0; i < records_.size(); ++i) names_.emplace(records_[i].name, static_cast<int>(i));
    namesValid_ = true;
}

PayeeRecord* PayeeTable::FindByName(const wchar_t* name) {
    if (!name) return nullptr;
    if (!namesValid_) BuildNames();
    auto found = names_.find(std::wstring_view(name));
    return found == names_.end() ? nullptr : &records_[static_cast<size_t>(found->second)];
}

CEOID PayeeTable::FindIdByName(const wchar_t* name) {
    PayeeRecord* record = FindByName(name);
    return record ? record->objectId : 0;
}

void PayeeTable::Sort() {
    if (records_.size() >= 2) {
        std::sort(records_.begin(), records_.end(), [](const PayeeRecord& a, const PayeeRecord& b) {
            // A record with object id 0 sorts after one with an id. When exactly one of the two is
            // 0, a comes first only if b is the zero one.
            if ((a.objectId == 0) != (b.objectId == 0)) return b.objectId == 0;
            // Names equal but for case in the order they were added.
            int c = _wcsicmp(a.name, b.name);
            // For example, "bob" with id 7 and "Bob" with id 3 compare equal by _wcsicmp, so id 3
            // comes first.
            return c != 0 ? c < 0 : a.objectId < b.objectId;
        });
    }
    // Sorting moves records, so the name map is dropped even when there were too few records to
    // sort.
    namesValid_ = false;
}
