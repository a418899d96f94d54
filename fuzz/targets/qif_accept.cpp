// A QIF file read into a fresh location and accepted, as the import screen does it: the plain
// form into every account (or, when a row names none, into an account of the location's own),
// then the extended form on top. A refused file must change no table; an accepted file must
// have stored every row that went in, each with its split rows. Every input opens its location
// anew, so this target runs at the speed of the database; qif is its fast twin.
#include "support/finance_data.h"

#include <foundation/StringUtils.h>

#include <cmath>

namespace {

// The first wallet and currency of the location.
QifImportChoice Choice() {
    DataManager& data = g_DataManager;
    FUZZ_CHECK(data.wallets.GetCount() > 0 && data.currencies.GetCount() > 0);
    const WalletRecord& wallet = *data.wallets.GetAt(0, false);
    const CurrencyRecord& currency = *data.currencies.GetAt(0);
    return {wallet.storedId, wallet.objectId, currency.storedId, currency.objectId};
}

// The imported transactions stored in the databases and their split rows, read afresh.
struct Imported {
    int rows = 0;
    int splits = 0;
    double sum = 0.0;
    double size = 0.0;  // the sum of the amounts' sizes, for the rounding allowed
};

Imported StoredImports() {
    g_DataManager.Reload(true, false);
    Imported imported;
    const DataManager& data = g_DataManager;
    for (int i = 0; i < data.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *data.transactions.GetAt(i);
        if (t.objectId == 0 || t.flags != kQifImported) continue;
        ++imported.rows;
        imported.sum += t.amount;
        imported.size += std::fabs(t.amount);
        SplitTable splits;
        data.allSplits.CollectForTransaction(t.storedId, splits);
        imported.splits += splits.GetCount();
    }
    return imported;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::OpenFreshLocation("location");
    AccountRecord own;
    CopyTextN(own.name, 128, L"Fuzz own account", -1);
    CopyTextN(own.type, 128, L"Bank", -1);
    const QifImportChoice choice = Choice();
    own.walletId = choice.walletId;
    own.walletObjectId = choice.walletObjectId;
    own.currencyId = choice.currencyId;
    own.currencyObjectId = choice.currencyObjectId;
    FUZZ_CHECK(g_DataManager.AddAccount(own, true, true));
    const std::wstring path = fuzz::PutDeviceFile(L"in.qif", data, size);

    for (const bool extended : {false, true}) {
        g_QifEngine.ClearStaging();
        const std::string before = fuzz::Fingerprint();
        const QifReadResult read = g_QifEngine.ReadFile(path.c_str(), kQifStaged, true, extended);
        if (!read.Ok()) {
            FUZZ_CHECK(before == fuzz::Fingerprint());
            continue;
        }
        FUZZ_CHECK(read.staged == fuzz::StagedRows());
        const CEOID target =
            g_QifEngine.CheckAccept(kAllAccountsId, choice) == QifAcceptCheck::NoAccount ? own.objectId : kAllAccountsId;
        const QifAcceptCheck check = g_QifEngine.CheckAccept(target, choice);
        FUZZ_CHECK(check == QifAcceptCheck::Ready || (check == QifAcceptCheck::NothingToImport && read.staged == 0));
        if (check != QifAcceptCheck::Ready) continue;

        Imported going;
        for (int i = 0; i < g_DataManager.importRows.GetCount(); ++i) {
            const TransactionRecord& row = *g_DataManager.importRows.GetAt(i);
            if (row.objectId == 0 || !g_QifEngine.GoesInto(row, target)) continue;
            ++going.rows;
            going.sum += row.amount;
            going.size += std::fabs(row.amount);
            SplitTable splits;
            g_QifEngine.CollectStagedSplits(row.objectId, splits);
            going.splits += splits.GetCount();
        }
        const Imported earlier = StoredImports();
        const int staged = fuzz::StagedRows();
        const QifAcceptResult accepted = g_QifEngine.AcceptRows(target, choice, QifClearMode::None);
        FUZZ_CHECK(accepted.ok && accepted.stored == going.rows && accepted.cleared == 0);
        FUZZ_CHECK(fuzz::StagedRows() == staged - going.rows);
        const Imported now = StoredImports();
        FUZZ_CHECK(now.rows == earlier.rows + going.rows);
        FUZZ_CHECK(now.splits == earlier.splits + going.splits);
        if (std::isfinite(now.size))
            FUZZ_CHECK(std::fabs(now.sum - earlier.sum - going.sum) <= 1e-9 * (1.0 + now.size));
    }
    return 0;
}
