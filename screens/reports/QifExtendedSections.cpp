/*
 * Reads and writes the extra QIF sections beyond plain transactions: balance alerts, budget
 * headers and rows, wallets, currencies, exchange rates and recurrences. KindOfHeader maps a '!'
 * header to a Kind. Field fills that kind's record in progress one coded line at a time, and
 * EndRecord appends it, with its line number and text, to that kind's list. FindIdInUse and
 * HighestId check the read ids against the data. Store adds everything and remembers what it added
 * so TakeBack can remove it, and Write emits the same sections from the loaded data.
 */
#include <screens/reports/QifExtendedSections.h>

#include <data/DataManager.h>

#include <algorithm>
#include <cwctype>

namespace {

// Whole match ignoring case: every character must agree and both must end together. Example:
// "!budgets" matches L"!Budgets", while "!Budget" and "!Budgets2" do not.
bool HeaderIs(std::wstring_view header, const wchar_t* name) {
    size_t i = 0;
    for (; i < header.size() && name[i]; ++i)
        if (std::towlower(header[i]) != std::towlower(name[i])) return false;
    return i == header.size() && name[i] == 0;
}

// The view is copied into a std::wstring because the engine parser takes a null-terminated string
// and a view need not end in one.
QifError Integer(std::wstring_view value, DWORD& out) {
    return QifEngine::ParseInteger(std::wstring(value).c_str(), out) ? QifError::None : QifError::BadAmount;
}

// The value is parsed as a DWORD and cast to SHORT, and out is written only when the parse
// succeeds.
QifError Integer(std::wstring_view value, SHORT& out) {
    DWORD number = 0;
    QifError error = Integer(value, number);
    if (error == QifError::None) out = static_cast<SHORT>(number);
    return error;
}

QifError Integer(std::wstring_view value, LONG& out) {
    DWORD number = 0;
    QifError error = Integer(value, number);
    if (error == QifError::None) out = static_cast<LONG>(number);
    return error;
}

// Amounts of the extended records are always written "%.2f" or "%.4f".
QifError Amount(std::wstring_view value, double& out) {
    // The number form is fixed to kQifPlainNumbers, so no number-format setting reaches these
    // records.
    return QifEngine::ParseAmount(std::wstring(value).c_str(), kQifPlainNumbers, out) ? QifError::None
                                                                                       : QifError::BadAmount;
}

// An amount of an exchange rate: above 0, as the exchange rates screen keeps them.
QifError RateAmount(std::wstring_view value, double& out) {
    const QifError error = Amount(value, out);
    // A parse error is returned first. A parsed value of 0 or below gives BadRate, so "0.0000"
    // reads but is refused.
    return error != QifError::None ? error : out > 0 ? QifError::None : QifError::BadRate;
}

QifError Date(std::wstring_view value, DWORD order, DWORD& out) {
    return QifEngine::ParseDate(std::wstring(value).c_str(), order, out) ? QifError::None : QifError::BadDate;
}

// Deletes each record now in the database whose object id is absent from the snapshot, which
// leaves records that were there before untouched.
void TakeBackNew(DataManager& data, int database, const std::vector<CEOID>& before) {
    for (CEOID oid : data.StoredObjectIds(database))
        if (std::find(before.begin(), before.end(), oid) == before.end()) data.DeleteStoredRecord(database, oid);
}

// Texts of wallets and currencies are kept to 128 characters.
CeString ShortText(std::wstring_view value) {
    // Longer values are cut to their first 128 characters. The length is passed explicitly, so the
    // view needs no terminator.
    return CeString(value.data(), static_cast<int>(std::min<size_t>(value.size(), 128)));
}

}  // namespace

// Headers are tested in order, and any other header, standard QIF ones included, gives kNone,
// whose fields Field accepts and ignores.
QifExtendedSections::Kind QifExtendedSections::KindOfHeader(std::wstring_view header) {
    if (HeaderIs(header, L"!Balance alerts")) return kAlerts;
    if (HeaderIs(header, L"!BudgetHeaders")) return kBudgetHeaders;
    if (HeaderIs(header, L"!Budgets")) return kBudgets;
    if (HeaderIs(header, L"!Entities")) return kWallets;
    if (HeaderIs(header, L"!Currencies")) return kCurrencies;
    if (HeaderIs(header, L"!Exchanges")) return kExchanges;
    if (HeaderIs(header, L"!Recurs")) return kRecurrences;
    return kNone;
}

QifError QifExtendedSections::Field(Kind kind, wchar_t code, std::wstring_view value, DWORD dateOrder) {
    switch (kind) {
    case kAlerts:
        return ParseBalanceAlertField(code, value);
    case kBudgetHeaders:
        return ParseBudgetHeaderField(code, value, dateOrder);
    case kBudgets:
        return ParseBudgetField(code, value);
    case kWallets:
        return ParseEntityField(code, value);
    case kCurrencies:
        return ParseCurrencyField(code, value);
    case kExchanges:
        return ParseExchangeRateField(code, value);
    case kRecurrences:
        return ParseRecurringField(code, value);
    case kNone:
        break;
    }
    return QifError::None;
}

// Each parser fills the matching member of its record in progress. Codes it does not know return
// None and are ignored.
QifError QifExtendedSections::ParseBalanceAlertField(wchar_t code, std::wstring_view value) {
    if (code == L'T') return Amount(value, alert_.limit);
    if (code == L'C') return Integer(value, alert_.currencyId);
    if (code == L'A') return Integer(value, alert_.accountId);
    return QifError::None;
}

QifError QifExtendedSections::ParseBudgetHeaderField(wchar_t code, std::wstring_view value, DWORD dateOrder) {
    if (code == L'B') return Integer(value, budgetHeader_.storedId);
    // The name takes the whole value, without the 128-character cut applied to wallets and
    // currencies.
    if (code == L'H') budgetHeader_.name = CeString(value.data(), static_cast<int>(value.size()));
    if (code == L'D') return Date(value, dateOrder, budgetHeader_.fromDate);
    if (code == L'E') return Date(value, dateOrder, budgetHeader_.toDate);
    return QifError::None;
}

QifError QifExtendedSections::ParseBudgetField(wchar_t code, std::wstring_view value) {
    if (code == L'H') return Integer(value, budgetRow_.budgetId);
    if (code == L'C') return Integer(value, budgetRow_.categoryId);
    if (code == L'D') return Integer(value, budgetRow_.currencyId);
    if (code == L'1') return Amount(value, budgetRow_.plannedIncome);
    if (code == L'2') return Amount(value, budgetRow_.plannedExpense);
    if (code == L'3') return Integer(value, budgetRow_.alert);
    return QifError::None;
}

QifError QifExtendedSections::ParseEntityField(wchar_t code, std::wstring_view value) {
    if (code == L'1') return Integer(value, wallet_.storedId);
    if (code == L'2') wallet_.name = ShortText(value);
    return QifError::None;
}

QifError QifExtendedSections::ParseCurrencyField(wchar_t code, std::wstring_view value) {
    if (code == L'C') return Integer(value, currency_.storedId);
    if (code == L'1') currency_.name = ShortText(value);
    if (code == L'2') currency_.code = ShortText(value);
    if (code == L'H') return Integer(value, currency_.home);
    return QifError::None;
}

QifError QifExtendedSections::ParseExchangeRateField(wchar_t code, std::wstring_view value) {
    if (code == L'1') return Integer(value, rate_.currencyA);
    if (code == L'2') return RateAmount(value, rate_.amountA);
    if (code == L'3') return Integer(value, rate_.currencyB);
    if (code == L'4') return RateAmount(value, rate_.amountB);
    return QifError::None;
}

QifError QifExtendedSections::ParseRecurringField(wchar_t code, std::wstring_view value) {
    if (code == L'R') return Integer(value, recurrence_.recurrenceId);
    if (code == L'P') return Integer(value, recurrence_.period);
    if (code == L'T') return Integer(value, recurrence_.mode);
    return QifError::None;
}

// Called at the end of each record. The finished record is appended with the line and text passed
// in, which FindIdInUse hands back when reporting a clash, and then the record in progress is
// reset for the next one.
void QifExtendedSections::EndRecord(Kind kind, int line, std::wstring_view text) {
    const std::wstring first(text);
    switch (kind) {
    case kAlerts:
        alerts_.push_back({alert_, line, first});
        alert_.Reset();
        break;
    case kBudgetHeaders:
        budgetHeaders_.push_back({budgetHeader_, line, first});
        budgetHeader_.Reset();
        break;
    case kBudgets:
        budgetRows_.push_back({budgetRow_, line, first});
        budgetRow_.Reset();
        break;
    case kWallets:
        wallets_.push_back({wallet_, line, first});
        wallet_.Reset();
        break;
    case kCurrencies:
        currencies_.push_back({currency_, line, first});
        currency_.Reset();
        break;
    case kExchanges:
        rates_.push_back({rate_, line, first});
        rate_.Reset();
        break;
    case kRecurrences:
        recurrences_.push_back({recurrence_, line, first});
        recurrence_.Reset();
        break;
    case kNone:
        break;
    }
}

// An id of 0 is never in use. Any other id is in use when an account, category, wallet, currency,
// budget header, recurrence or transaction already holds it.
bool QifExtendedSections::StoredIdInUse(DataManager& data, DWORD id) {
    if (id == 0) return false;
    return data.accounts.FindIdByStoredId(id) || data.categories.FindByStoredId(id) ||
           data.wallets.FindByStoredId(id) || data.currencies.FindByStoredId(id) ||
           data.budgetHeaders.FindIdByStoredId(id) || data.recurrences.FindByRecurrenceId(id) ||
           data.transactions.FindByStoredId(id);
}

// Reports through line and text the first read record whose id clashes, checking wallets,
// currencies, budget headers, then recurrences. Recurrences are compared only with existing
// recurrence ids. Alerts, rates and budget rows carry no id here and are not checked.
bool QifExtendedSections::FindIdInUse(DataManager& data, int& line, std::wstring& text) const {
    auto found = [&](const auto& read) {
        line = read.line;
        text = read.text;
        return true;
    };
    for (const auto& w : wallets_)
        if (StoredIdInUse(data, w.record.storedId)) return found(w);
    for (const auto& c : currencies_)
        if (StoredIdInUse(data, c.record.storedId)) return found(c);
    for (const auto& b : budgetHeaders_)
        if (StoredIdInUse(data, b.record.storedId)) return found(b);
    for (const auto& r : recurrences_)
        if (data.recurrences.FindByRecurrenceId(r.record.recurrenceId)) return found(r);
    return false;
}

// Returns the largest id across the read wallets, currencies, budget headers and recurrences,
// compared as one number, or 0 when none were read.
DWORD QifExtendedSections::HighestId() const {
    DWORD highest = 0;
    for (const auto& w : wallets_) highest = std::max(highest, w.record.storedId);
    for (const auto& c : currencies_) highest = std::max(highest, c.record.storedId);
    for (const auto& b : budgetHeaders_) highest = std::max(highest, b.record.storedId);
    for (const auto& r : recurrences_) highest = std::max(highest, r.record.recurrenceId);
    return highest;
}

// First snapshots the alert, rate and budget-row databases so TakeBack can delete exactly what
// gets added to them. Records carrying ids go first, then budget rows, alerts and rates, whose
// fields refer to those ids. It stops with false at the first failing add, and whatever was added
// before that stays recorded for TakeBack.
bool QifExtendedSections::Store(DataManager& data) {
    alertsBefore_ = data.StoredObjectIds(kBalanceAlertDatabase);
    ratesBefore_ = data.StoredObjectIds(kExchangeRateDatabase);
    rowsBefore_ = data.StoredObjectIds(kBudgetDatabase);
    for (auto& w : wallets_) {
        if (!data.AddWallet(w.record, false, w.record.storedId == 0)) return false;
        // The object id is read after the add, and TakeBack deletes by it.
        storedWallets_.push_back(w.record.objectId);
    }
    for (auto& c : currencies_) {
        if (!data.AddCurrency(c.record, false, c.record.storedId == 0)) return false;
        storedCurrencies_.push_back(c.record.objectId);
    }
    for (auto& b : budgetHeaders_) {
        if (!data.AddBudgetHeader(b.record, b.record.storedId == 0)) return false;
        storedBudgets_.push_back(b.record.objectId);
    }
    for (auto& r : recurrences_) {
        if (!data.AddRecurrence(r.record, 0, r.record.recurrenceId == 0)) return false;
        storedRecurrences_.push_back(r.record.objectId);
    }
    for (const auto& row : budgetRows_)
        if (!data.AddBudgetRow(row.record)) return false;
    for (const auto& a : alerts_)
        if (!data.WriteNewBalanceAlert(a.record)) return false;
    for (const auto& r : rates_)
        if (!data.WriteNewExchangeRate(r.record)) return false;
    // In-memory lists are reloaded only for the kinds that received records.
    if (!budgetRows_.empty()) data.LoadBudgetRows(data.budgetRows);
    if (!alerts_.empty()) {
        data.LoadBalanceAlerts(data.balanceAlerts);
        data.balanceAlerts.Sort();
    }
    if (!rates_.empty()) data.LoadExchangeRates(data.exchangeRates);
    return true;
}

// Undoes Store. Alerts, rates and budget rows are removed by comparison with the snapshots, and
// the id-carrying records by the object ids Store kept, in the reverse of the order they were
// added. All four in-memory lists are then reloaded.
void QifExtendedSections::TakeBack(DataManager& data) {
    TakeBackNew(data, kBalanceAlertDatabase, alertsBefore_);
    TakeBackNew(data, kExchangeRateDatabase, ratesBefore_);
    TakeBackNew(data, kBudgetDatabase, rowsBefore_);
    for (CEOID oid : storedRecurrences_) data.DeleteRecurrence(oid);
    for (CEOID oid : storedBudgets_) data.DeleteBudget(oid);
    for (CEOID oid : storedCurrencies_) data.DeleteCurrency(oid);
    for (CEOID oid : storedWallets_) data.DeleteWallet(oid);
    data.LoadBudgetRows(data.budgetRows);
    data.LoadBalanceAlerts(data.balanceAlerts);
    data.balanceAlerts.Sort();
    data.LoadExchangeRates(data.exchangeRates);
}

// A section's header line is written before its first record only, so an empty list writes no
// section. Each record ends with "^". Alert and budget amounts take 2 decimals and exchange-rate
// amounts take 4, and budget header dates use dateOrder, the same order the parser expects.
void QifExtendedSections::Write(DataManager& data, DWORD dateOrder, QifText& out) {
    for (int i = 0; i < data.balanceAlerts.GetCount(); ++i) {
        const BalanceAlertRecord& a = *data.balanceAlerts.GetAt(i);
        if (i == 0) out.Line(L"!Balance alerts");
        out.Fixed(L'T', a.limit, 2);
        out.Number(L'C', a.currencyId);
        out.Signed(L'A', static_cast<LONG>(a.accountId));
        out.Line(L"^");
    }
    for (int i = 0; i < data.wallets.GetCount(); ++i) {
        const WalletRecord& w = *data.wallets.GetAt(i, false);
        if (i == 0) out.Line(L"!Entities");
        out.Number(L'1', w.storedId);
        out.Field(L'2', w.name.GetText());
        out.Line(L"^");
    }
    for (int i = 0; i < data.currencies.GetCount(); ++i) {
        const CurrencyRecord& c = *data.currencies.GetAt(i);
        if (i == 0) out.Line(L"!Currencies");
        out.Number(L'C', c.storedId);
        out.Field(L'1', c.name.GetText());
        out.Field(L'2', c.code.GetText());
        out.Signed(L'H', c.home);
        out.Line(L"^");
    }
    for (int i = 0; i < data.exchangeRates.GetCount(); ++i) {
        const ExchangeRateRecord& r = *data.exchangeRates.GetAt(i);
        if (i == 0) out.Line(L"!Exchanges");
        out.Number(L'1', r.currencyA);
        out.Fixed(L'2', r.amountA, 4);
        out.Number(L'3', r.currencyB);
        out.Fixed(L'4', r.amountB, 4);
        out.Line(L"^");
    }
    for (int i = 0; i < data.budgetHeaders.GetCount(); ++i) {
        const BudgetHeaderRecord& b = *data.budgetHeaders.GetAt(i);
        if (i == 0) out.Line(L"!BudgetHeaders");
        out.Number(L'B', b.storedId);
        out.Field(L'H', b.name.GetText());
        out.Field(L'D', QifEngine::FormatDate(b.fromDate, dateOrder).GetText());
        out.Field(L'E', QifEngine::FormatDate(b.toDate, dateOrder).GetText());
        out.Line(L"^");
    }
    for (int i = 0; i < data.budgetRows.GetCount(); ++i) {
        const BudgetRowRecord& r = *data.budgetRows.GetAt(i);
        if (i == 0) out.Line(L"!Budgets");
        out.Number(L'H', r.budgetId);
        out.Number(L'C', r.categoryId);
        out.Number(L'D', r.currencyId);
        out.Fixed(L'1', r.plannedIncome, 2);
        out.Fixed(L'2', r.plannedExpense, 2);
        out.Signed(L'3', r.alert);
        out.Line(L"^");
    }
    for (int i = 0; i < data.recurrences.GetCount(); ++i) {
        const RecurrenceRecord& r = *data.recurrences.GetAt(i);
        if (i == 0) out.Line(L"!Recurs");
        out.Number(L'R', r.recurrenceId);
        out.Signed(L'P', r.period);
        out.Signed(L'T', r.mode);
        out.Line(L"^");
    }
}
