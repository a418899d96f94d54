/*
 * Keeps the accounts as AccountRecord values in storage order, plus a vector of storage positions
 * that gives the display order. GetAt reads through that index and GetAtStorage reads storage
 * directly; Add, RemoveById, Sort and Clear keep both vectors the same length. The all-accounts
 * entry lives outside the table and is reached through position 0 with includeAll,
 * FindById(kAllAccountsId) or FindByStoredId(0). BuildTypeNameMaps fills the word maps that
 * SetNames uses; until it has run, every type word resolves to the Unknown names. Each record owns
 * its icon buffer: copies duplicate it and moves hand it over.
 */
#include <data/AccountList.h>

#include <data/IconBuffer.h>

#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <foundation/StringUtils.h>

#include <platform/resource.h>
#include <platform/textcase.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

// String ids of the type names.
constexpr UINT kGroupIds[] = {33060, 33061, 33062, 33063, 33259};
constexpr int kTypeCount = 10;  // ALL, the eight types, Unknown
// The group of each of the eight types (indexes 1 to 8), as an index into kGroupIds.
constexpr int kGroupOfType[kTypeCount] = {-1, 0, 0, 0, 4, 4, 2, 1, 1, -1};
// Index into kGroupIds and groupNames_ of the group GroupForQifType falls back to for a word
// outside the map.
constexpr int kUnknownGroup = 3;
// Index of the display name DisplayTypeForQifType falls back to; it is the last of the kTypeCount
// names.
constexpr int kUnknownType = 9;

// Copies the text into a field of `size` characters, cut and terminated.
template <size_t N>
void CopyField(wchar_t (&field)[N], const wchar_t* text) {
    // A null text is written as an empty field.
    CopyTextN(field, N, text ? text : L"", -1);
}

// Case-insensitive comparison of two names where an empty one on either side counts as equal.
int CompareOptional(const CeString& a, const CeString& b) {
    // Returning 0 here makes Sort fall through to the next key whenever either side has no name.
    if (a.IsEmpty() || b.IsEmpty()) return 0;
    return _wcsicmp(a.GetText(), b.GetText());
}

}  // namespace

// ---- AccountRecord ----

AccountRecord::AccountRecord() {
    // The icon fields are set before Reset because Reset calls FreeIcon, which must not free an
    // uninitialised pointer.
    iconSize = 0;
    iconData = nullptr;
    Reset();
}

// Delegating first gives a null icon, so the Reset inside Assign has nothing stale to free.
AccountRecord::AccountRecord(const AccountRecord& other) : AccountRecord() { Assign(other); }

AccountRecord::AccountRecord(AccountRecord&& other) noexcept : AccountRecord() { *this = std::move(other); }

AccountRecord& AccountRecord::operator=(const AccountRecord& other) {
    if (this != &other) Assign(other);
    return *this;
}

AccountRecord& AccountRecord::operator=(AccountRecord&& other) noexcept {
    if (this == &other) return *this;
    // The icon moves: it is taken out first so that Assign has none to copy.
    BYTE* icon = nullptr;
    DWORD size = 0;
    TakeIcon(icon, size, other.iconData, other.iconSize);
    // Assign's Reset frees this record's old icon before the taken one is put in place.
    Assign(other);
    TakeIcon(iconData, iconSize, icon, size);
    return *this;
}

AccountRecord::~AccountRecord() { FreeIcon(); }

void AccountRecord::FreeIcon() { ReleaseIcon(iconData, iconSize); }

void AccountRecord::Reset() {
    objectId = 0;
    storedId = 0;
    name[0] = description[0] = type[0] = 0;
    phone[0] = info[0] = routing[0] = address[0] = 0;
    balanceDate = 0;
    balance = 0.0;
    creditLimit = 0.0;
    flags = 0;
    FreeIcon();
    currencyObjectId = walletObjectId = 0;
    currencyId = walletId = 0;
    displayTypeName.Empty();
    groupName.Empty();
    ResetTotals();
}

void AccountRecord::ResetTotals() {
    periodPending = periodCleared = periodReconciled = 0.0;
    countBefore = countInPeriod = countAll = 0;
    sumBefore = sumInPeriod = sumAll = 0.0;
    lastDate = 0;
}

void AccountRecord::Assign(const AccountRecord& source) {
    // Without this check, Reset would wipe the source before anything is copied from it.
    if (this == &source) return;
    Reset();
    objectId = source.objectId;
    storedId = source.storedId;
    // Each memcpy copies the whole fixed array, bytes past the terminator included.
    std::memcpy(name, source.name, sizeof name);
    std::memcpy(description, source.description, sizeof description);
    std::memcpy(type, source.type, sizeof type);
    std::memcpy(phone, source.phone, sizeof phone);
    std::memcpy(info, source.info, sizeof info);
    std::memcpy(routing, source.routing, sizeof routing);
    std::memcpy(address, source.address, sizeof address);
    balanceDate = source.balanceDate;
    balance = source.balance;
    creditLimit = source.creditLimit;
    flags = source.flags;
    CopyIcon(iconData, iconSize, source.iconData, source.iconSize);
    currencyObjectId = source.currencyObjectId;
    walletObjectId = source.walletObjectId;
    currencyId = source.currencyId;
    walletId = source.walletId;
    displayTypeName = source.displayTypeName;
    groupName = source.groupName;
    periodPending = source.periodPending;
    periodCleared = source.periodCleared;
    periodReconciled = source.periodReconciled;
    countBefore = source.countBefore;
    countInPeriod = source.countInPeriod;
    countAll = source.countAll;
    sumBefore = source.sumBefore;
    sumInPeriod = source.sumInPeriod;
    sumAll = source.sumAll;
    lastDate = source.lastDate;
}

// For example, the name "Cash" (length 4) writes "[Cash]" with its terminator at index 6 and
// returns 5, the index of the closing bracket.
int AccountRecord::FormatBracketedName(wchar_t* buffer) const {
    int length = static_cast<int>(std::wcslen(name));
    buffer[0] = L'[';
    std::wmemcpy(buffer + 1, name, static_cast<size_t>(length));
    buffer[length + 1] = L']';
    buffer[length + 2] = 0;
    return length + 1;
}

// ---- AccountList ----

AccountList::AccountList() {
    // With both ids set to kAllAccountsId, IsRealAccount rejects the entry and FindById finds it.
    allAccounts_.objectId = kAllAccountsId;
    allAccounts_.storedId = kAllAccountsId;
}

AccountList::~AccountList() = default;

void AccountList::LoadAllAccountsName() {
    wchar_t text[101] = {};
    // The zeroed buffer holds at most 100 characters plus the terminator; CopyField then copies
    // them into the 128-character name.
    LoadStringW(nullptr, kTextAllAccountsName, text, 101);
    CopyField(allAccounts_.name, text);
}

void AccountList::BuildTypeNameMaps() {
    groupNames_.clear();
    for (UINT id : kGroupIds) groupNames_.push_back(LoadLocalizedString(id));
    displayTypeNames_.clear();
    for (int i = 0; i < kTypeCount; ++i) displayTypeNames_.push_back(LoadLocalizedString(kTextFirstDisplayType + i));
    groupMap_.RemoveAll();
    displayTypeMap_.RemoveAll();
    // The maps hold the index of the name plus 1.
    for (int i = 1; i <= 8; ++i) {
        CeString word = LoadLocalizedString(kTextFirstQifWord + i);
        // The stored value is the index plus 1 because the lookups treat a null value as not
        // found. For example, type 4 has group 4 and stores 5, which reads back as groupNames_[4].
        groupMap_.SetAt(word.GetText(), reinterpret_cast<void*>(static_cast<ULONG_PTR>(kGroupOfType[i] + 1)));
        displayTypeMap_.SetAt(word.GetText(), reinterpret_cast<void*>(static_cast<ULONG_PTR>(i + 1)));
    }
    // Display name 0 goes to the all-accounts entry, which never passes through SetNames.
    allAccounts_.displayTypeName = displayTypeNames_[0];
}

void AccountList::Clear() {
    records_.clear();
    sorted_.clear();
}

void AccountList::ResetTotals() {
    for (AccountRecord& record : records_) record.ResetTotals();
}

int AccountList::GetCount(bool includeAll) const { return static_cast<int>(records_.size()) + (includeAll ? 1 : 0); }

AccountRecord* AccountList::GetAt(int position, bool includeAll) {
    if (includeAll) {
        if (position == 0) return &allAccounts_;
        --position;
    }
    if (position < 0 || position >= static_cast<int>(sorted_.size())) return nullptr;
    // Pointers returned here point into records_, so any Add or RemoveById can leave them
    // dangling.
    return &records_[static_cast<size_t>(sorted_[static_cast<size_t>(position)])];
}

AccountRecord* AccountList::GetAtStorage(int position, bool includeAll) {
    if (includeAll) {
        if (position == 0) return &allAccounts_;
        --position;
    }
    if (position < 0 || position >= static_cast<int>(records_.size())) return nullptr;
    return &records_[static_cast<size_t>(position)];
}

AccountRecord* AccountList::FindById(CEOID objectId) {
    if (objectId == kAllAccountsId) return &allAccounts_;
    for (AccountRecord& record : records_)
        if (record.objectId == objectId) return &record;
    return nullptr;
}

AccountRecord* AccountList::FindByStoredId(DWORD storedId) {
    // Stored id 0, not kAllAccountsId, selects the all-accounts entry here.
    if (storedId == 0) return &allAccounts_;
    for (AccountRecord& record : records_)
        if (record.storedId == storedId) return &record;
    return nullptr;
}

CEOID AccountList::FindIdByStoredId(DWORD storedId) const {
    for (const AccountRecord& record : records_)
        if (record.storedId == storedId) return record.objectId;
    return 0;
}

AccountRecord* AccountList::FindByName(const wchar_t* name) {
    for (AccountRecord& record : records_)
        if (std::wcscmp(record.name, name) == 0) return &record;
    return nullptr;
}

DWORD AccountList::GetCurrencyOfAccount(CEOID objectId) {
    AccountRecord* account = FindById(objectId);
    // For kAllAccountsId this gives the all-accounts entry's currencyId, which Reset set to 0.
    return account ? account->currencyId : 0;
}

void AccountList::SetNames(AccountRecord& record) const {
    record.groupName = GroupForQifType(record.type);
    record.displayTypeName = DisplayTypeForQifType(record.type);
}

void AccountList::Add(const AccountRecord& record) {
    records_.push_back(record);
    // The copy comes from the copy constructor, so its icon is a duplicate and the caller's stays
    // its own.
    SetNames(records_.back());
    // The new position goes last whatever the sort mode, until Sort runs again.
    sorted_.push_back(static_cast<int>(records_.size()) - 1);
}

void AccountList::Update(CEOID objectId, AccountRecord& record) {
    AccountRecord* account = FindById(objectId);
    // The all-accounts entry is never overwritten, even though FindById returns it.
    if (!account || account == &allAccounts_) return;
    // Assign also copies the passed record's period totals over the stored ones.
    account->Assign(record);
    SetNames(*account);
    // The list now holds a duplicate of the icon, so the passed record's buffer is released.
    record.FreeIcon();
}

void AccountList::RemoveById(CEOID objectId) {
    auto found = std::find_if(records_.begin(), records_.end(),
                              [objectId](const AccountRecord& r) { return r.objectId == objectId; });
    if (found == records_.end()) return;
    // Erasing shifts every later record down by one, so the index entries above the removed
    // position are lowered. For example, sorted_ {2,0,1} with position 1 removed becomes {2,0} and
    // then {1,0}.
    int removed = static_cast<int>(found - records_.begin());
    records_.erase(found);
    sorted_.erase(std::find(sorted_.begin(), sorted_.end(), removed));
    for (int& position : sorted_)
        if (position > removed) --position;
}

void AccountList::Sort(int mode) {
    // With fewer than 2 records, sorted_ is left exactly as it was.
    if (records_.size() < 2) return;
    sorted_.resize(records_.size());
    // The index is rebuilt before the mode is checked, so an unknown mode leaves plain storage
    // order.
    for (size_t i = 0; i < sorted_.size(); ++i) sorted_[i] = static_cast<int>(i);
    if (mode < 0 || mode > 2) return;
    auto less = [this, mode](int ia, int ib) {
        const AccountRecord& a = records_[static_cast<size_t>(ia)];
        const AccountRecord& b = records_[static_cast<size_t>(ib)];
        // When exactly one side has object id 0, that side sorts after the other; two such records
        // count as equal.
        if ((a.objectId == 0) != (b.objectId == 0)) return b.objectId == 0;
        if (a.objectId == 0) return false;
        int c = 0;
        // Modes 1 and 2 order by group first, mode 1 adds the display type, and every mode ends
        // with the name. stable_sort keeps storage order among records that compare equal.
        if (mode >= 1) c = CompareOptional(a.groupName, b.groupName);
        if (c == 0 && mode == 1) c = CompareOptional(a.displayTypeName, b.displayTypeName);
        if (c == 0) c = _wcsicmp(a.name, b.name);
        return c < 0;
    };
    std::stable_sort(sorted_.begin(), sorted_.end(), less);
}

CeString AccountList::GroupForQifType(const wchar_t* word) const {
    void* index = nullptr;
    if (word && groupMap_.Lookup(word, index) && index)
        return groupNames_[reinterpret_cast<ULONG_PTR>(index) - 1];
    // Before BuildTypeNameMaps has run, groupNames_ is empty and the Unknown group name is loaded
    // directly.
    return groupNames_.empty() ? LoadLocalizedString(kGroupIds[kUnknownGroup]) : groupNames_[kUnknownGroup];
}

CeString AccountList::DisplayTypeForQifType(const wchar_t* word) const {
    void* index = nullptr;
    if (word && displayTypeMap_.Lookup(word, index) && index)
        return displayTypeNames_[reinterpret_cast<ULONG_PTR>(index) - 1];
    return displayTypeNames_.empty() ? LoadLocalizedString(kTextFirstDisplayType + kUnknownType)
                                     : displayTypeNames_[kUnknownType];
}

CeString AccountList::GroupName(int index) {
    // These static helpers load the string again on every call instead of reading the cached
    // vectors.
    if (index < 0 || index >= static_cast<int>(std::size(kGroupIds))) return CeString();
    return LoadLocalizedString(kGroupIds[index]);
}

CeString AccountList::DisplayTypeName(int index) {
    if (index < 0 || index >= kTypeCount) return CeString();
    return LoadLocalizedString(kTextFirstDisplayType + static_cast<UINT>(index));
}

CeString AccountList::QifTypeName(int index) {
    if (index < 0 || index >= kTypeCount) return CeString();
    // Index 0 is valid here, although the word maps only hold indexes 1 to 8.
    return LoadLocalizedString(kTextFirstQifWord + static_cast<UINT>(index));
}
