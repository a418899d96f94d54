// Currencies and exchange rates: CurrencyRecord and CurrencyTable, the currencies of which one
// is the home currency into which totals are converted; ExchangeRateRecord and
// ExchangeRateTable, the rates between them, with the conversion factor GetFactor. Records name
// a currency by its stored id.
#pragma once

#include <foundation/CeMaps.h>
#include <foundation/CeString.h>

#include <platform/propdb.h>
#include <platform/types.h>

#include <vector>

class CurrencyRecord {
public:
    CurrencyRecord();
    CurrencyRecord(const CurrencyRecord& other) : CurrencyRecord() { Assign(other); }
    CurrencyRecord& operator=(const CurrencyRecord& other) { return Assign(other); }
    virtual ~CurrencyRecord();

    // Stored id and home flag 0, both texts empty; the object id stays.
    void Reset();
    // Copies every field (the texts shared).
    CurrencyRecord& Assign(const CurrencyRecord& source);

    DWORD storedId;
    CEOID objectId;  // 0: an empty slot
    LONG home;       // 1 for the home currency
    CeString code;   // "USD", shown after amounts
    CeString name;   // "US Dollar"
};

class CurrencyTable {
public:
    CurrencyTable();
    CurrencyTable(const CurrencyTable&) = delete;
    CurrencyTable& operator=(const CurrencyTable&) = delete;
    virtual ~CurrencyTable();

    // No currencies; the index emptied.
    void Clear();
    // Appends a copy with that object id, entered in the index.
    void Add(CEOID objectId, const CurrencyRecord& record);
    // Removes the record at the index, moving later ones down; nothing outside the range.
    void RemoveAt(int index);
    // Removes the first record with that object id.
    void RemoveById(CEOID objectId);
    // Assigns the record to the one with that object id (nothing when absent).
    void Update(CEOID objectId, const CurrencyRecord& record);
    // The currency at the index, or null outside 0 to count - 1.
    CurrencyRecord* GetAt(int index);
    int GetCount() const { return static_cast<int>(records_.size()); }
    // The currency with that object id (through the index), or null.
    CurrencyRecord* FindById(CEOID objectId);
    // The first currency with that stored id, or null.
    CurrencyRecord* FindByStoredId(DWORD storedId);
    // The first currency whose home flag is 1, or null; its stored id, or 0.
    CurrencyRecord* GetHomeCurrency();
    DWORD GetHomeCurrencyId();
    // A blank and the code of the home currency / that currency / that account's currency
    // (through the data manager's account list); the empty string when not found.
    CeString HomeCurrencySuffix();
    CeString CurrencySuffix(DWORD storedId);
    CeString AccountCurrencySuffix(DWORD accountStoredId);
    // Sorts the records in place: those without object id last, then descending stored id.
    void Sort();

private:
    void Reindex();

    std::vector<CurrencyRecord> records_;
    CePtrMap idIndex_;  // object id -> position + 1
};

class ExchangeRateRecord {
public:
    ExchangeRateRecord() { Reset(); }
    ExchangeRateRecord(const ExchangeRateRecord&) = default;
    ExchangeRateRecord& operator=(const ExchangeRateRecord&) = default;
    virtual ~ExchangeRateRecord() = default;

    void Reset() {
        objectId = 0;
        storedId = 0;
        currencyA = 0;
        currencyB = 0;
        amountA = 0.0;
        amountB = 0.0;
    }
    void Assign(const ExchangeRateRecord& source) { *this = source; }

    CEOID objectId;
    DWORD storedId;   // not drawn from the id counter: rows keep the id they were written with
    DWORD currencyA;  // stored ids; 0 while not chosen
    DWORD currencyB;
    double amountA;   // amountA units of currency A are worth amountB units of currency B
    double amountB;
};

class ExchangeRateTable {
public:
    ExchangeRateTable();
    ExchangeRateTable(const ExchangeRateTable&) = delete;
    ExchangeRateTable& operator=(const ExchangeRateTable&) = delete;
    virtual ~ExchangeRateTable();

    // No rates; the index emptied.
    void Clear();
    // Appends a copy with that object id, entered in the index.
    void Add(CEOID objectId, const ExchangeRateRecord& record);
    // Appends a copy as it is, without an index entry.
    void Append(const ExchangeRateRecord& record);
    // Appends copies of all the other's records, without index entries.
    void AppendAll(const ExchangeRateTable& other);
    // Removes the record at the index, moving later ones down; nothing outside the range.
    void RemoveAt(int index);
    // Removes the record the index gives for that object id.
    void RemoveById(CEOID objectId);
    // The rate at the index, or null outside 0 to count - 1.
    ExchangeRateRecord* GetAt(int index);
    const ExchangeRateRecord* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(records_.size()); }
    // The rate entered with Add under that object id, or null.
    ExchangeRateRecord* FindById(CEOID objectId);
    // The object id of the first record with that stored id, or 0.
    CEOID FindIdByStoredId(DWORD storedId) const;
    // The factor that converts an amount in currency `from` into currency `to`: 1.0 for the
    // same currency; amountB / amountA of the first rate stated from -> to; else amountA /
    // amountB of the first rate stated to -> from; else 1.0. A rate found with an amount of 0
    // or below gives no conversion (1.0).
    double GetFactor(DWORD from, DWORD to) const;
    // True for an empty table; otherwise false when a equals b or some rate is stated a -> b.
    bool IsPairFree(DWORD a, DWORD b) const;

private:
    void Reindex();

    std::vector<ExchangeRateRecord> records_;
    std::vector<bool> indexed_;  // per record: entered with Add
    CePtrMap idIndex_;           // object id -> position + 1
};
