/*
 * Keeps currencies and exchange rates in memory. Each table is a vector of records plus an index
 * from object id to position + 1, so that 0 from the index means absent. Add enters the new record
 * in the index; removing, sorting and updating shift or change positions and then rebuild the
 * whole index. The rate table also keeps a parallel flag vector marking the records that came in
 * through Add; appended rows have no index entry and are not found by FindById or RemoveById.
 * Lookups by stored id walk the records and take the first match.
 */
#include <data/CurrencyTable.h>

#include <data/DataManager.h>

#include <algorithm>
#include <cmath>

// ---- CurrencyRecord ----

CurrencyRecord::CurrencyRecord() : objectId(0) { Reset(); }

CurrencyRecord::~CurrencyRecord() = default;

void CurrencyRecord::Reset() {
    storedId = 0;
    home = 0;
    code.Empty();
    name.Empty();
}

CurrencyRecord& CurrencyRecord::Assign(const CurrencyRecord& source) {
    storedId = source.storedId;
    objectId = source.objectId;
    home = source.home;
    code = source.code;
    name = source.name;
    return *this;
}

// ---- CurrencyTable ----

CurrencyTable::CurrencyTable() = default;

CurrencyTable::~CurrencyTable() = default;

// Position + 1 is stored so that a value of 0 can mean no entry; for example, the record at
// position 0 is entered as 1.
void CurrencyTable::Reindex() {
    idIndex_.RemoveAll();
    for (size_t i = 0; i < records_.size(); ++i) idIndex_.SetAt(records_[i].objectId, i + 1);
}

void CurrencyTable::Clear() {
    records_.clear();
    idIndex_.RemoveAll();
}

void CurrencyTable::Add(CEOID objectId, const CurrencyRecord& record) {
    records_.push_back(record);
    records_.back().objectId = objectId;
    // After push_back, the size equals the new record's position + 1.
    idIndex_.SetAt(objectId, records_.size());
}

void CurrencyTable::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    records_.erase(records_.begin() + index);
    // Later records move down one place, so their index entries are rebuilt: removing position 0
    // of three records turns the entries 2 and 3 into 1 and 2.
    Reindex();
}

void CurrencyTable::RemoveById(CEOID objectId) {
    auto found = std::find_if(records_.begin(), records_.end(),
                              [objectId](const CurrencyRecord& r) { return r.objectId == objectId; });
    if (found != records_.end()) RemoveAt(static_cast<int>(found - records_.begin()));
}

void CurrencyTable::Update(CEOID objectId, const CurrencyRecord& record) {
    // Assign copies the object id too, so a record carrying another id moves the entry to that id,
    // and the rebuilt index then finds it under the new one.
    if (CurrencyRecord* target = FindById(objectId)) target->Assign(record);
    Reindex();
}

CurrencyRecord* CurrencyTable::GetAt(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &records_[static_cast<size_t>(index)];
}

CurrencyRecord* CurrencyTable::FindById(CEOID objectId) {
    ULONG_PTR position = idIndex_.ValueOf(objectId);
    // Position 0 means absent, and a position past the end is refused.
    if (position == 0 || position > records_.size()) return nullptr;
    CurrencyRecord& record = records_[position - 1];
    // An index entry whose record now has another object id gives null rather than the wrong
    // currency.
    return record.objectId == objectId ? &record : nullptr;
}

CurrencyRecord* CurrencyTable::FindByStoredId(DWORD storedId) {
    for (CurrencyRecord& record : records_)
        if (record.storedId == storedId) return &record;
    return nullptr;
}

CurrencyRecord* CurrencyTable::GetHomeCurrency() {
    for (CurrencyRecord& record : records_)
        if (record.home == 1) return &record;
    return nullptr;
}

DWORD CurrencyTable::GetHomeCurrencyId() {
    CurrencyRecord* home = GetHomeCurrency();
    // 0 when no currency is home.
    return home ? home->storedId : 0;
}

namespace {

CeString Suffix(const CurrencyRecord* currency) {
    if (!currency) return CeString();
    // The leading blank separates the code from the amount it follows.
    CeString suffix(L" ");
    suffix += currency->code;
    return suffix;
}

}  // namespace

CeString CurrencyTable::HomeCurrencySuffix() { return Suffix(GetHomeCurrency()); }

CeString CurrencyTable::CurrencySuffix(DWORD storedId) { return Suffix(FindByStoredId(storedId)); }

CeString CurrencyTable::AccountCurrencySuffix(DWORD accountStoredId) {
    AccountRecord* account = g_DataManager.accounts.FindByStoredId(accountStoredId);
    // The entry with object id kAllAccountsId gets the empty string, just as an unknown account
    // does.
    if (!account || account->objectId == kAllAccountsId) return CeString();
    return Suffix(FindByStoredId(account->currencyId));
}

void CurrencyTable::Sort() {
    std::sort(records_.begin(), records_.end(), [](const CurrencyRecord& a, const CurrencyRecord& b) {
        // Records without an object id sort after those with one: (oid 0, id 9) comes after (oid
        // 7, id 3). Within each group the higher stored id comes first.
        if ((a.objectId == 0) != (b.objectId == 0)) return b.objectId == 0;
        return a.storedId > b.storedId;
    });
    Reindex();
}

// ---- ExchangeRateTable ----

ExchangeRateTable::ExchangeRateTable() = default;

ExchangeRateTable::~ExchangeRateTable() = default;

void ExchangeRateTable::Reindex() {
    idIndex_.RemoveAll();
    for (size_t i = 0; i < records_.size(); ++i)
        if (indexed_[i]) idIndex_.SetAt(records_[i].objectId, i + 1);
}

void ExchangeRateTable::Clear() {
    records_.clear();
    indexed_.clear();
    idIndex_.RemoveAll();
}

void ExchangeRateTable::Add(CEOID objectId, const ExchangeRateRecord& record) {
    records_.push_back(record);
    records_.back().objectId = objectId;
    // indexed_ grows with records_ so that the two vectors stay the same length; every change to
    // one is made to the other.
    indexed_.push_back(true);
    idIndex_.SetAt(objectId, records_.size());
}

void ExchangeRateTable::Append(const ExchangeRateRecord& record) {
    records_.push_back(record);
    indexed_.push_back(false);
}

void ExchangeRateTable::AppendAll(const ExchangeRateTable& other) {
    // The other table's records are copied first, so appending a table to itself iterates a fixed
    // copy rather than the vector that push_back is growing.
    std::vector<ExchangeRateRecord> added(other.records_);
    for (const ExchangeRateRecord& record : added) Append(record);
}

void ExchangeRateTable::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    records_.erase(records_.begin() + index);
    indexed_.erase(indexed_.begin() + index);
    Reindex();
}

void ExchangeRateTable::RemoveById(CEOID objectId) {
    ULONG_PTR position = idIndex_.ValueOf(objectId);
    // Only rows in the index can be removed this way.
    if (position != 0 && position <= records_.size()) RemoveAt(static_cast<int>(position - 1));
}

ExchangeRateRecord* ExchangeRateTable::GetAt(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &records_[static_cast<size_t>(index)];
}

const ExchangeRateRecord* ExchangeRateTable::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &records_[static_cast<size_t>(index)];
}

ExchangeRateRecord* ExchangeRateTable::FindById(CEOID objectId) {
    ULONG_PTR position = idIndex_.ValueOf(objectId);
    if (position == 0 || position > records_.size()) return nullptr;
    return &records_[position - 1];
}

CEOID ExchangeRateTable::FindIdByStoredId(DWORD storedId) const {
    for (const ExchangeRateRecord& record : records_)
        if (record.storedId == storedId) return record.objectId;
    return 0;
}

double ExchangeRateTable::GetFactor(DWORD from, DWORD to) const {
    if (from == to) return 1.0;
    // A rate stated in the asked direction anywhere in the table wins over a reversed one.
    // A rate with an amount of 0 or below converts nothing: dividing by 0 has no finite result,
    // and an amount below 0 would turn the money converted the other way.
    auto factor = [](double numerator, double denominator) {
        // The negated test also treats NaN amounts as no conversion.
        if (!(numerator > 0.0 && denominator > 0.0)) return 1.0;
        double value = numerator / denominator;
        // An overflowing quotient, such as 1e300 / 1e-300, gives infinity and is replaced by 1.0.
        return std::isfinite(value) ? value : 1.0;
    };
    // Example: a rate with currencyA 1, amountA 2, currencyB 5 and amountB 3 gives GetFactor(1, 5)
    // = 3 / 2 = 1.5. If no rate 5 -> 1 exists, the same rate gives GetFactor(5, 1) = 2 / 3.
    for (const ExchangeRateRecord& r : records_)
        if (r.currencyA == from && r.currencyB == to) return factor(r.amountB, r.amountA);
    for (const ExchangeRateRecord& r : records_)
        if (r.currencyA == to && r.currencyB == from) return factor(r.amountA, r.amountB);
    // With no rate between the two currencies, amounts stay unconverted.
    return 1.0;
}

bool ExchangeRateTable::IsPairFree(DWORD a, DWORD b) const {
    // This check comes before the equality test, so IsPairFree(3, 3) is true on an empty table and
    // false once any rate exists. Only the a -> b direction counts; a rate stated b -> a leaves
    // the pair free.
    if (records_.empty()) return true;
    if (a == b) return false;
    return std::none_of(records_.begin(), records_.end(),
                        [a, b](const ExchangeRateRecord& r) { return r.currencyA == a && r.currencyB == b; });
}
