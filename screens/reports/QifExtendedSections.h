// QifExtendedSections: the system's own sections of the extended QIF form (balance alerts,
// budgets and their rows, wallets, currencies, exchange rates, recurrences): their records as a
// read collects them, stored in one run that can be taken back, and written after the accounts.
#pragma once

#include <screens/reports/QifEngine.h>
#include <screens/reports/QifText.h>

#include <data/BalanceAlertTable.h>
#include <data/BudgetTables.h>
#include <data/CurrencyTable.h>
#include <data/RecurrenceTable.h>
#include <data/WalletTable.h>

#include <string>
#include <string_view>
#include <vector>

class DataManager;

class QifExtendedSections {
public:
    enum Kind { kNone, kAlerts, kBudgetHeaders, kBudgets, kWallets, kCurrencies, kExchanges, kRecurrences };

    // The kind a header line opens ("!Balance alerts" ...), kNone for any other line.
    static Kind KindOfHeader(std::wstring_view header);

    // Takes one field line of a record of `kind` (its code and the value after it; dates in
    // `dateOrder`). Each record starts empty. A number or date that is none is refused (the
    // error), the record unchanged.
    QifError Field(Kind kind, wchar_t code, std::wstring_view value, DWORD dateOrder);
    // Ends the record of `kind` begun at `line` (its first line's text `text`).
    void EndRecord(Kind kind, int line, std::wstring_view text);

    // Whether a record of any kind whose ids come from the id counter has that stored id (0
    // never is).
    static bool StoredIdInUse(DataManager& data, DWORD id);
    // The first record that carries a stored id the data already uses (wallets, currencies,
    // budgets by id, recurrences by the transaction they repeat): its line and text. False when
    // there is none.
    bool FindIdInUse(DataManager& data, int& line, std::wstring& text) const;
    // The largest stored id the records carry (0 for none).
    DWORD HighestId() const;
    // Writes every record; false at the first write that fails (TakeBack then removes what was
    // written). Afterwards the alert, rate and budget row tables are reread.
    bool Store(DataManager& data);
    void TakeBack(DataManager& data);

    // Appends the sections of the data's tables, each with its header when it has a record.
    static void Write(DataManager& data, DWORD dateOrder, QifText& out);

private:
    // One field of each kind of record into the record being read.
    QifError ParseBalanceAlertField(wchar_t code, std::wstring_view value);
    QifError ParseBudgetHeaderField(wchar_t code, std::wstring_view value, DWORD dateOrder);
    QifError ParseBudgetField(wchar_t code, std::wstring_view value);
    QifError ParseEntityField(wchar_t code, std::wstring_view value);
    QifError ParseCurrencyField(wchar_t code, std::wstring_view value);
    QifError ParseExchangeRateField(wchar_t code, std::wstring_view value);
    QifError ParseRecurringField(wchar_t code, std::wstring_view value);

    template <class Record>
    struct Read {
        Record record;
        int line;
        std::wstring text;
    };
    std::vector<Read<BalanceAlertRecord>> alerts_;
    std::vector<Read<BudgetHeaderRecord>> budgetHeaders_;
    std::vector<Read<BudgetRowRecord>> budgetRows_;
    std::vector<Read<WalletRecord>> wallets_;
    std::vector<Read<CurrencyRecord>> currencies_;
    std::vector<Read<ExchangeRateRecord>> rates_;
    std::vector<Read<RecurrenceRecord>> recurrences_;
    // The record being read.
    BalanceAlertRecord alert_;
    BudgetHeaderRecord budgetHeader_;
    BudgetRowRecord budgetRow_;
    WalletRecord wallet_;
    CurrencyRecord currency_;
    ExchangeRateRecord rate_;
    RecurrenceRecord recurrence_;
    // What Store wrote, for TakeBack: object ids by kind, and the object ids the alert, rate
    // and budget row databases held before.
    std::vector<CEOID> storedWallets_, storedCurrencies_, storedBudgets_, storedRecurrences_;
    std::vector<CEOID> alertsBefore_, ratesBefore_, rowsBefore_;
};
