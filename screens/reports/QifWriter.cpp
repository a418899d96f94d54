// Writing a QIF file: the text goes into a temporary file beside the target as it is made, and
// that file is put over the target. The data is only read: no transaction is marked as written.
#include <screens/reports/QifEngine.h>
#include <screens/reports/QifExtendedSections.h>
#include <screens/reports/QifText.h>

#include <data/DataManager.h>
#include <data/IdLookup.h>

#include <platform/files.h>

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Makes a temporary file beside the target, has `write` fill it (it is given the open handle
// and says whether every byte was written) and puts the file in the target's place; false, the
// target as it was and no temporary file left, when any step failed.
template <class Write>
bool ReplaceFile(const wchar_t* path, Write&& write) {
    const std::wstring temporary = std::wstring(path) + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = write(file);
    ok = FlushFileBuffers(file) && ok;
    CloseHandle(file);
    // Renamed over a target that stands, in one step: its bytes are not copied a second time.
    ok = ok && MoveFileExW(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING);
    if (GetFileAttributesW(temporary.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteFileW(temporary.c_str());
    return ok;
}

// The live transactions (not deleted, not the old versions of edited ones, no templates) whose
// flags share a bit with `flagMask`, by account: one list for each account in storage order
// (for kAllAccountsId; else only `account`'s is filled), each in the transaction list's order.
// One pass over the list: a filter an account would pass over it once for each.
std::vector<std::vector<const TransactionRecord*>> GroupByAccount(DataManager& data, CEOID account, DWORD flagMask) {
    const int accounts = data.accounts.GetCount(false);
    std::vector<std::vector<const TransactionRecord*>> groups(static_cast<size_t>(accounts));
    IdLookup<int> place(static_cast<size_t>(accounts));
    for (int i = 0; i < accounts; ++i) {
        const CEOID id = data.accounts.GetAtStorage(i, false)->objectId;
        if (account == kAllAccountsId || id == account) place.Add(id, i);
    }
    for (int k = 0; k < data.transactions.GetCount(); ++k) {
        const TransactionRecord& t = *data.transactions.GetAt(k);
        if (t.objectId == 0 || t.templateKind != 0 || (t.flags & flagMask) == 0) continue;
        const int at = place.Find(t.accountObjectId, -1);
        if (at >= 0) groups[static_cast<size_t>(at)].push_back(&t);
    }
    return groups;
}

}  // namespace

QifWriteResult QifEngine::WriteFile(const wchar_t* path, CEOID account, DWORD flagMask, bool extended) {
    QifWriteResult result;
    DataManager& data = g_DataManager;
    const DWORD order = ReadDateOrder();
    const DWORD form = ReadNumberForm();
    const bool all = account == kAllAccountsId;
    // The registers name few days many times: each is written out once.
    std::unordered_map<DWORD, CeString> dates;
    dates.reserve(4096);
    auto dateText = [&dates, order](DWORD hours) -> const CeString& {
        auto [known, added] = dates.try_emplace(hours);
        if (added) known->second = FormatDate(hours, order);
        return known->second;
    };

    const auto groups = GroupByAccount(data, account, flagMask);
    // Writes the file's text; the number of transactions written.
    auto compose = [&](QifText& out) {
        int written = 0;
        if (all) {
            for (int i = 0; i < data.categories.GetCountOfKind('A'); ++i) {
                const CategoryRecord& category = *data.categories.GetAtOfKind(i, 'A');
                out.Line(L"!Type:Cat");
                if (extended) out.Number(L'1', category.storedId);
                out.Field(L'N', category.fullName.GetText());
                out.Line(category.IsIncome() ? L"I" : L"E");
                out.Line(L"^");
            }
            out.Line(L"!Option:AutoSwitch");
            out.Line(L"!Account");
            for (int i = 0; i < data.accounts.GetCount(false); ++i) {
                const AccountRecord& a = *data.accounts.GetAtStorage(i, false);
                if (extended) {
                    out.Number(L'7', a.storedId);
                    out.FieldIfAny(L'1', a.info);
                    out.FieldIfAny(L'2', a.routing);
                    out.FieldIfAny(L'3', a.phone);
                    out.FieldIfAny(L'4', a.address);
                    out.Number(L'5', a.currencyId);
                    out.Number(L'6', a.walletId);
                }
                out.FieldIfAny(L'N', a.name);
                out.FieldIfAny(L'D', a.description);
                out.Field(L'T', FileTypeWord(a.type).GetText());
                out.Line(L"^");
            }
            out.Line(L"!Clear:AutoSwitch");
        }

        wchar_t amount[kQifAmountLength];
        for (int i = 0; i < data.accounts.GetCount(false); ++i) {
            const AccountRecord& a = *data.accounts.GetAtStorage(i, false);
            if (!all && a.objectId != account) continue;
            if (all) {
                out.Line(L"!Account");
                out.FieldIfAny(L'N', a.name);
                out.FieldIfAny(L'D', a.description);
                out.Field(L'T', FileTypeWord(a.type).GetText());
                out.Line(L"^");
            }
            const std::vector<const TransactionRecord*>& rows = groups[static_cast<size_t>(i)];
            if (!rows.empty()) out.Line((L"!Type:" + std::wstring(GetQifTypeName(a.type).GetText())).c_str());
            for (const TransactionRecord* entry : rows) {
                const TransactionRecord& t = *entry;
                if (extended) {
                    out.FieldIfAny(L'1', t.memo.GetText());
                    out.Number(L'4', t.recurrenceId);
                    out.Number(L'2', t.currencyId);
                    out.Number(L'3', t.walletId);
                    out.Number(L'6', t.transferCurrencyId);
                    out.Number(L'7', t.transferWalletId);
                    out.Fixed(L'8', t.rate, 4);
                }
                const CeString& date = dateText(t.date);
                out.Field(L'D', std::wstring_view(date.GetText(), static_cast<size_t>(date.GetLength())));
                // A plain file has no currency: each account's section is in the account's, the
                // amounts its register shows and its balance adds up. The extended form gives
                // the transaction's own amount with its currency and rate.
                const double inFile = extended ? t.amount : t.AccountAmount();
                const std::wstring_view amountText(amount, static_cast<size_t>(FormatAmount(inFile, form, amount)));
                out.Field(L'T', amountText);
                out.Field(L'0', amountText);
                out.FieldIfAny(L'P', t.payee.GetText());
                if (!extended) out.FieldIfAny(L'M', t.memo.GetText());
                if (const AccountRecord* to = t.transferAccountObjectId ? data.accounts.FindById(t.transferAccountObjectId)
                                                                         : nullptr) {
                    wchar_t bracketed[kBracketedNameLength];
                    to->FormatBracketedName(bracketed);
                    out.Field(L'L', bracketed);
                } else if (const CategoryRecord* category = data.categories.FindById(t.categoryObjectId)) {
                    out.Field(L'L', category->fullName.GetText());
                }
                if (t.state == kStateCleared) out.Line(L"C*");
                if (t.state == kStateReconciled) out.Line(L"CX");
                out.FieldIfAny(L'N', t.number.GetText());
                // The rows of a plain file are in the account's currency too (a row's amount
                // times the rate). Each is written as the cents it adds to the running sum, so
                // that the rows rounded still add up to the amount rounded: a reader makes a row
                // without category of what they leave.
                double sum = 0.0;
                double sumWritten = 0.0;
                data.allSplits.ForEachRowOf(t.storedId, [&](const SplitRecord& row) {
                    const CategoryRecord* category = data.categories.FindByStoredId(row.categoryId);
                    if (!category) return;
                    double rowInFile = row.amount;
                    if (!extended) {
                        sum += row.amount * t.rate;
                        const double sumInCents = std::round(sum * 100.0) / 100.0;
                        rowInFile = sumInCents - sumWritten;
                        sumWritten = sumInCents;
                    }
                    out.Field(L'S', category->fullName.GetText());
                    out.Field(L'$', std::wstring_view(amount, static_cast<size_t>(FormatAmount(rowInFile, kQifPlainNumbers, amount))));
                });
                out.Line(L"^");
                ++written;
            }
            if (!all) break;
        }
        if (extended) QifExtendedSections::Write(data, order, out);
        if (all) out.Line(L"!Clear:AutoSwitch");
        return written;
    };

    const bool ok = ReplaceFile(path, [&](HANDLE file) {
        QifText out(file, false);
        result.written = compose(out);
        if (!out.NeedsUtf8()) return out.Finish();
        // Some text has no Windows-1252 byte, or the bytes would read as UTF-8: the file is made
        // again from its start, in UTF-8 with its mark.
        result.utf8 = true;
        if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0 || !SetEndOfFile(file)) return false;
        QifText again(file, true);
        result.written = compose(again);
        return again.Finish();
    });
    if (!ok) {
        result.error = QifError::CannotWrite;
        result.written = 0;
    }
    return result;
}
