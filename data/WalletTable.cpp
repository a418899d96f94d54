/*
 * Keeps the wallets in memory: a vector of records plus a separate all-wallets entry whose stored
 * id and object id are both kAllWalletsId. FindById and GetAt with withAll are the only ways to
 * reach that entry. GetCount, Sort, FindByStoredId and the removals see only the vector. Add
 * stamps each appended copy with the object id it is given, and Sort puts records with a real
 * object id first.
 */
#include <data/WalletTable.h>

#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <platform/textcase.h>

#include <algorithm>

// The object id is set here because Reset clears only the stored id and the name.
WalletRecord::WalletRecord() : objectId(0) { Reset(); }

WalletRecord::~WalletRecord() = default;

void WalletRecord::Reset() {
    storedId = 0;
    name.Empty();
}

WalletTable::WalletTable() {
    allWallets_.storedId = kAllWalletsId;
    allWallets_.objectId = kAllWalletsId;
}

WalletTable::~WalletTable() = default;

void WalletTable::LoadAllWalletsName() { allWallets_.name = LoadLocalizedString(kTextAllWalletsName); }

void WalletTable::Clear() { records_.clear(); }

void WalletTable::Add(CEOID objectId, const WalletRecord& record) {
    records_.push_back(record);
    // The object id passed in replaces whatever object id the copied record carried.
    records_.back().objectId = objectId;
}

void WalletTable::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    records_.erase(records_.begin() + index);
}

void WalletTable::RemoveById(CEOID objectId) {
    auto found = std::find_if(records_.begin(), records_.end(),
                              [objectId](const WalletRecord& r) { return r.objectId == objectId; });
    if (found != records_.end()) records_.erase(found);
}

void WalletTable::Update(CEOID objectId, const WalletRecord& record) {
    WalletRecord* target = FindById(objectId);
    // The all-wallets entry is found by FindById but is never overwritten. The object id is taken
    // from `record`, so after the update it can differ from the key used to find the target.
    if (!target || target == &allWallets_) return;
    target->storedId = record.storedId;
    target->objectId = record.objectId;
    target->name = record.name;
}

WalletRecord* WalletTable::GetAt(int index, bool withAll) {
    if (withAll) {
        if (index == 0) return &allWallets_;
        // The index is shifted so that index 1 reaches records_[0], index 2 reaches records_[1],
        // and so on.
        --index;
    }
    if (index < 0 || index >= GetCount()) return nullptr;
    return &records_[static_cast<size_t>(index)];
}

WalletRecord* WalletTable::FindById(CEOID objectId) {
    if (objectId == kAllWalletsId) return &allWallets_;
    for (WalletRecord& record : records_)
        if (record.objectId == objectId) return &record;
    return nullptr;
}

WalletRecord* WalletTable::FindByStoredId(DWORD storedId) {
    for (WalletRecord& record : records_)
        if (record.storedId == storedId) return &record;
    return nullptr;
}

void WalletTable::Sort() {
    std::sort(records_.begin(), records_.end(), [](const WalletRecord& a, const WalletRecord& b) {
        // When exactly one of the two records has object id 0, `a` sorts first only if `b` is the
        // one with 0. So a record with object id 5 comes before one with object id 0, whatever
        // their names.
        if ((a.objectId == 0) != (b.objectId == 0)) return b.objectId == 0;
        int c = _wcsicmp(a.name.GetText(), b.name.GetText());
        if (c != 0) return c < 0;
        // Names that are equal without regard to case fall back to the stored id, larger first;
        // stored id 7 sorts before stored id 3.
        return a.storedId > b.storedId;
    });
}
