// The QIF engine's own operations: the one engine, reading a file (decoded, parsed, then put
// into the data and the import list in one write) and the read's summary for the user.
#include <screens/reports/QifEngine.h>
#include <screens/reports/QifAccountPlan.h>
#include <screens/reports/QifDecoding.h>
#include <screens/reports/QifRecordParser.h>

#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/StoredIdCounter.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <foundation/StaticOrder.h>

#include <platform/queue.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace QifReading;

namespace {

// The names of the date orders 1 to 3, as the options show them.
constexpr UINT kDateOrderNames[] = {33270, 33271, 33272};

// The text of `id` with "%1" ... "%9" replaced by the values, in one pass, so that a value that
// holds such a mark (a line of the file) stays as it is. The text is no format string: a
// language file that words it differently can do no more than leave a value out.
CeString Filled(UINT id, const std::vector<std::wstring>& values) {
    const CeString pattern = LoadLocalizedString(id);
    const wchar_t* p = pattern.GetText();
    std::wstring out;
    for (; *p; ++p) {
        const size_t index = p[1] >= L'1' && p[1] <= L'9' ? static_cast<size_t>(p[1] - L'1') : values.size();
        if (*p == L'%' && index < values.size()) {
            out += values[index];
            ++p;
        } else {
            out += *p;
        }
    }
    return CeString(out.c_str());
}

std::wstring Number(int value) { return std::to_wstring(value); }

// Filled with the text for a count of one (`one`) or for any other count (`many`); the count is
// the first value, `more` the values after it.
CeString Counted(int count, UINT one, UINT many, std::vector<std::wstring> more = {}) {
    more.insert(more.begin(), Number(count));
    return Filled(count == 1 ? one : many, more);
}

std::wstring Joined(const std::vector<std::wstring>& names) {
    std::wstring out;
    for (const std::wstring& name : names) out += (out.empty() ? L"" : L", ") + name;
    return out;
}

// The name of an account a read noted, "" being rows under none.
std::wstring AccountName(const std::wstring& name) {
    return name.empty() ? LoadLocalizedString(kTextQifReadNoAccountName).GetText() : name;
}

}  // namespace

CeString QifReadResult::Describe() const {
    CeString text;
    // Each further line of a summary.
    auto more = [&text](const CeString& line) {
        text += L"\n";
        text += line;
    };
    if (error == QifError::None) {
        // Each count is put in with its noun, in the singular for one.
        text = Filled(stored > 0 ? kTextQifReadStored : kTextQifReadSummary,
                      {Counted(stored > 0 ? stored : staged, kTextQifTransactionCount, kTextQifTransactionsCount).GetText(),
                       Counted(accountsCreated, kTextQifAccountCount, kTextQifAccountsCount).GetText(),
                       Counted(categoriesCreated, kTextQifCategoryCount, kTextQifCategoriesCount).GetText()});
        if (sectionsSkipped > 0) more(Counted(sectionsSkipped, kTextQifReadSectionSkipped, kTextQifReadSectionsSkipped));
        for (const auto& [account, count] : actionsLeftOut)
            more(Counted(count, kTextQifReadActionLeftOut, kTextQifReadActionsLeftOut, {AccountName(account)}));
        for (const std::wstring& name : unknownAccounts) more(Filled(kTextQifReadUnknownAccount, {name}));
        if (splitCategoriesLost > 0)
            more(Filled(kTextQifReadSplitCategoriesLost, {Number(splitCategoriesLost), Joined(unknownSplitCategories)}));
        if (splitTransfersLost > 0) more(Filled(kTextQifReadSplitTransfersLost, {Number(splitTransfersLost)}));
        if (unevenSplits > 0) {
            std::vector<std::wstring> accounts;
            for (const std::wstring& name : unevenSplitAccounts) accounts.push_back(AccountName(name));
            more(Counted(unevenSplits, kTextQifReadUnevenSplit, kTextQifReadUnevenSplits, {Joined(accounts)}));
        }
        if (notUtf8Line > 0) more(Filled(kTextQifReadAs8Bit, {Number(notUtf8Line)}));
        return text;
    }
    // A fault of the file's text comes after the line it stands on.
    if (line > 0) {
        text = Filled(kTextQifReadAtLine, {Number(line), lineText.GetText()});
        text += L"\n";
    }
    switch (error) {
    case QifError::None: break;
    case QifError::CannotOpen: text += LoadLocalizedString(kTextQifReadCannotOpen); break;
    case QifError::TooLarge: text += LoadLocalizedString(kTextQifReadTooLarge); break;
    case QifError::NotQif: text += LoadLocalizedString(kTextQifReadNotQif); break;
    case QifError::CutShort: text += LoadLocalizedString(kTextQifReadCutShort); break;
    case QifError::HeaderInRecord: text += LoadLocalizedString(kTextQifReadHeaderInRecord); break;
    case QifError::BadDate:
        text += LoadLocalizedString(kTextQifReadBadDate);
        if (fittingOrder >= 1 && fittingOrder <= 3)
            text += Filled(kTextQifReadFittingOrder, {LoadLocalizedString(kDateOrderNames[fittingOrder - 1]).GetText()});
        break;
    case QifError::BadAmount: text += LoadLocalizedString(kTextQifReadBadAmount); break;
    case QifError::BadRate: text += LoadLocalizedString(kTextRateNotPositive); break;
    case QifError::IdInUse: text += LoadLocalizedString(kTextQifReadIdInUse); break;
    case QifError::WriteFailed: text += LoadLocalizedString(kTextQifReadWriteFailed); break;
    case QifError::CannotWrite: text += LoadLocalizedString(kTextQifReadCannotWrite); break;
    case QifError::NoAccount: text += LoadLocalizedString(kTextQifReadNoAccount); break;
    case QifError::Ended: break;  // the program ends without a word, as its Exit does
    }
    // The text of a refused line as it was read.
    if (notUtf8Line > 0) more(Filled(kTextQifReadAs8Bit, {Number(notUtf8Line)}));
    return text;
}

CeString QifAcceptResult::Notes() const {
    CeString text;
    auto note = [&text](const CeString& line) {
        if (!text.IsEmpty()) text += L"\n";
        text += line;
    };
    if (madePlain > 0)
        note(Counted(madePlain, kTextQifAcceptedPlainEntry, kTextQifAcceptedPlainEntries, {Joined(madePlainAccounts)}));
    if (loneSides > 0)
        note(Counted(loneSides, kTextQifAcceptedLoneSide, kTextQifAcceptedLoneSides, {Joined(loneSideAccounts)}));
    return text;
}

namespace {

NeverDestroyed<QifEngine> qifEngine PURSA_STATIC_RANK(kStaticRankQifEngine);

}  // namespace

QifEngine& g_QifEngine = qifEngine.value;

QifEngine::QifEngine() = default;

QifEngine::~QifEngine() = default;

CEOID QifEngine::NextStagedId() const {
    const TransactionList& rows = g_DataManager.importRows;
    CEOID highest = 0;
    for (int i = 0; i < rows.GetCount(); ++i) highest = std::max(highest, rows.GetAt(i)->objectId);
    return highest + 1;
}

QifReadResult QifEngine::ReadFile(const wchar_t* path, DWORD mode, bool eightBit, bool extended) {
    QifReadResult result;
    // A read that the program's end cut short: nothing of the file is kept.
    const auto ended = [] {
        QifReadResult none;
        none.error = QifError::Ended;
        return none;
    };
    std::string bytes;
    if (!ReadBytes(path, bytes, result.error)) return result;
    if (platform::EndRequested()) return ended();
    FileParser file(mode, extended, result);
    {
        TextLines lines(bytes, eightBit);
        result.notUtf8Line = lines.NotUtf8Line();
        if (!file.Parse(lines)) return result;
    }
    bytes.clear();
    bytes.shrink_to_fit();

    DataManager& data = g_DataManager;
    if (extended && FindIdInUse(file, result)) return result;
    if (platform::EndRequested()) return ended();
    // Mode 4 stores every transaction at once instead of staging it.
    const bool storeAtOnce = mode == kQifImported;
    std::vector<SplitRecord> splitRows;
    {
        BulkWriteScope bulk(data);
        // A read that stages no row leaves nothing to accept: what it makes is the user's now.
        const DWORD made = file.records.GetCount() == 0 ? kQifImported : storeAtOnce ? mode : kQifMadeForRows;
        Creation created(data, made);
        bool ok = created.Accounts(file.accounts, result);
        for (size_t i = 0; ok && i < file.categories.size(); ++i) ok = created.Category(file.categories[i], result);
        ok = ok && file.sections.Store(data);
        if (ok && extended) ok = RaiseIdCounter(data, data.liveDatabases, HighestKeptId(file));
        if (ok) ResolveRows(file, mode, result, splitRows);
        if (ok && storeAtOnce) ok = created.Transactions(file, splitRows, extended, result);
        if (!ok) {
            file.sections.TakeBack(data);
            created.TakeBack();
            bulk.DropAlertChecks();
        }
        // A commit that fails has stored nothing and the tables show the data as it was.
        if (!ok || !bulk.Commit()) {
            QifReadResult failed;
            failed.error = QifError::WriteFailed;
            return failed;
        }
    }
    data.categories.Sort();
    data.accounts.Sort(g_DisplayState.accountOrder);
    if (storeAtOnce) {
        data.allSplits.Sort();
        data.transactions.Sort();
        data.transactions.LinkTransferPartners();
        return result;
    }

    // The rows staged, numbered after those already staged, each with its split rows; the
    // import list takes the records where the parser made them.
    // Split rows with no staged row left are of rows gone with another location: the rows
    // staged now are numbered from 1 again and must not take them.
    if (data.importRows.GetCount() == 0) stagedSplits_.Clear();
    CEOID next = NextStagedId();
    for (size_t i = 0; i < file.records.GetCount(); ++i) {
        TransactionRecord& r = file.records.Rewrite(i);
        r.objectId = next++;
        const FileTransaction& named = file.transactions[i];
        for (unsigned k = 0; k < named.splitCount; ++k) {
            SplitRecord& row = splitRows[named.firstSplit + k];
            row.transactionId = r.objectId;
            stagedSplits_.Add(row, false);
        }
        ++result.staged;
    }
    data.importRows.Append(std::move(file.records));
    stagedSplits_.Sort();
    return result;
}
