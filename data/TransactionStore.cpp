// Transactions in the database: the storage routines of the finance database and the data
// manager's transaction operations.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/RecordFields.h>
#include <data/SharedTexts.h>
#include <data/WorkBeside.h>

#include <context/DisplayState.h>

#include <thread>
#include <unordered_map>

void FinanceDatabase::PutTransactionProperties(const TransactionRecord& record) {
    FillTransactionProperties(record);
    MarkDirty();
    g_DataManager.CheckBalanceAlerts();
    g_DataManager.CheckBudgetAlerts();
}

void FinanceDatabase::FillTransactionProperties(const TransactionRecord& record) {
    CeRecord& t = writeTemplates[kTransactionDatabase];
    t.SetInt32(TransactionProperty::Id, record.storedId);
    t.SetInt32(TransactionProperty::Date, record.date);
    t.SetInt32(TransactionProperty::AccountId, record.accountId);
    t.SetInt32(TransactionProperty::CategoryId, record.categoryId);
    t.SetInt32(TransactionProperty::TransferAccountId, record.transferAccountId);
    t.SetInt32(TransactionProperty::PartnerId, record.partnerId);
    t.SetString(TransactionProperty::Payee, record.payee.GetText());
    t.SetString(TransactionProperty::Number, record.number.GetText());
    t.SetDouble(TransactionProperty::Amount, record.amount);
    t.SetDouble(TransactionProperty::Rate, record.rate);
    t.SetInt16(TransactionProperty::State, static_cast<SHORT>(record.state));
    t.SetInt32(TransactionProperty::HasSplits, record.hasSplits);
    t.SetInt32(TransactionProperty::Flags, record.flags);
    t.SetString(TransactionProperty::Memo, record.memo.GetText());
    t.SetInt16(TransactionProperty::Template, record.templateKind);
    t.SetInt32(TransactionProperty::RecurrenceId, record.recurrenceId);
    t.SetInt32(TransactionProperty::CurrencyId, record.currencyId);
    t.SetInt32(TransactionProperty::TransferCurrencyId, record.transferCurrencyId);
    t.SetInt32(TransactionProperty::WalletId, record.walletId);
    t.SetInt32(TransactionProperty::TransferWalletId, record.transferWalletId);
}

namespace {

void TakeText(CeString& field, const wchar_t* text, SharedTexts* texts) {
    if (texts) field = texts->Get(text);
    else field = text;
}

}  // namespace

bool FinanceDatabase::GetTransactionProperties(TransactionRecord& record, SharedTexts* texts) {
    TakeTransactionProperties(readRecords[kTransactionDatabase], record, texts);
    return true;
}

void FinanceDatabase::TakeTransactionProperties(const CeRecord& r, TransactionRecord& record, SharedTexts* texts) {
    // One pass over what was read, as every load of the list reads every record: backwards, so
    // that the first property of an id is the one that counts. A property that is missing or
    // absent leaves its field as it was.
    using namespace TransactionProperty;
    const CEPROPVAL* props = r.GetProperties();
    for (int i = r.GetPropertyCount() - 1; i >= 0; --i) {
        const CEPROPVAL& p = props[i];
        if (p.wFlags == CEDB_PROPNOTFOUND) continue;
        const CEVALUNION& v = p.val;
        switch (p.propid) {
        case MakePropertyId(Id, CEVT_UI4): record.storedId = v.ulVal; break;
        case MakePropertyId(Date, CEVT_UI4): record.date = v.ulVal; break;
        case MakePropertyId(AccountId, CEVT_UI4): record.accountId = v.ulVal; break;
        case MakePropertyId(TransferAccountId, CEVT_UI4): record.transferAccountId = v.ulVal; break;
        case MakePropertyId(PartnerId, CEVT_UI4): record.partnerId = v.ulVal; break;
        case MakePropertyId(CategoryId, CEVT_UI4): record.categoryId = v.ulVal; break;
        case MakePropertyId(HasSplits, CEVT_UI4): record.hasSplits = v.ulVal; break;
        case MakePropertyId(Flags, CEVT_UI4): record.flags = v.ulVal; break;
        case MakePropertyId(RecurrenceId, CEVT_UI4): record.recurrenceId = v.ulVal; break;
        case MakePropertyId(CurrencyId, CEVT_UI4): record.currencyId = v.ulVal; break;
        case MakePropertyId(TransferCurrencyId, CEVT_UI4): record.transferCurrencyId = v.ulVal; break;
        case MakePropertyId(WalletId, CEVT_UI4): record.walletId = v.ulVal; break;
        case MakePropertyId(TransferWalletId, CEVT_UI4): record.transferWalletId = v.ulVal; break;
        case MakePropertyId(Amount, CEVT_R8): record.amount = v.dblVal; break;
        case MakePropertyId(Rate, CEVT_R8): record.rate = v.dblVal; break;
        case MakePropertyId(State, CEVT_I2): record.state = static_cast<WORD>(v.iVal); break;
        case MakePropertyId(Template, CEVT_I2): record.templateKind = v.iVal; break;
        case MakePropertyId(Payee, CEVT_LPWSTR): TakeText(record.payee, v.lpwstr, texts); break;
        case MakePropertyId(Number, CEVT_LPWSTR): TakeText(record.number, v.lpwstr, texts); break;
        case MakePropertyId(Memo, CEVT_LPWSTR): TakeText(record.memo, v.lpwstr, texts); break;
        default: break;
        }
    }
}

namespace {

// What a load of the whole list keeps from record to record: the shared texts, and the payee
// found for each of them.
struct TransactionLoad {
    SharedTexts texts;
    std::unordered_map<const wchar_t*, CEOID> payeeOf;
};

CEOID PayeeIdOf(FinanceDatabase& finance, const CeString& payee) {
    return finance.payees.FindIdByName(CutText(payee, kMaxPayeeName).GetText());
}

// Fills the transaction, which comes reset, from a read record of transactions and resolves its
// links to the live tables.
void TakeReadTransaction(FinanceDatabase& finance, const CeRecord& read, TransactionRecord& record,
                         TransactionLoad* load = nullptr) {
    finance.TakeTransactionProperties(read, record, load ? &load->texts : nullptr);
    record.objectId = read.GetOid();
    record.accountObjectId = finance.accounts.FindIdByStoredId(record.accountId);
    if (record.transferAccountId != 0)
        record.transferAccountObjectId = finance.accounts.FindIdByStoredId(record.transferAccountId);
    record.categoryObjectId = finance.categories.FindIdByStoredId(record.categoryId);
    if (!load) {
        record.payeeObjectId = PayeeIdOf(finance, record.payee);
        return;
    }
    // Equal payees of a load share one string: its address finds the payee found before.
    auto [payee, fresh] = load->payeeOf.try_emplace(record.payee.GetText());
    if (fresh) payee->second = PayeeIdOf(finance, record.payee);
    record.payeeObjectId = payee->second;
}

// Reads the current record of `database` into the transaction.
bool ReadTransactionFrom(FinanceDatabase& finance, CeDatabase& database, TransactionRecord& record) {
    record.Reset();
    if (!database.ReadRecord(finance.readRecords[kTransactionDatabase], 0, nullptr)) return false;
    TakeReadTransaction(finance, finance.readRecords[kTransactionDatabase], record);
    return true;
}

}  // namespace

bool FinanceDatabase::ReadTransaction(TransactionRecord& record, DatabaseSlot* set) {
    return ReadTransactionFrom(*this, DatabaseOf(kTransactionDatabase, set), record);
}

bool FinanceDatabase::ReadVersion1Transaction(TransactionRecord& record) {
    return ReadTransactionFrom(*this, version1Databases[5].database, record);
}

bool FinanceDatabase::ReadVersion20Transaction(TransactionRecord& record) {
    return ReadTransactionFrom(*this, version20Databases[2].database, record);
}

bool FinanceDatabase::WriteImportedTransaction(TransactionRecord& record) {
    PutTransactionProperties(record);
    record.objectId = WriteTemplate(kTransactionDatabase);
    if (!record.objectId) return false;
    CeString payee = CutText(record.payee, kMaxPayeeName);
    if (!payee.IsEmpty() && !payees.FindByName(payee.GetText())) {
        scratchPayee.Reset();
        scratchPayee.SetName(payee.GetText());
        if (WriteNewPayee(scratchPayee)) payees.Add(scratchPayee.objectId, scratchPayee);
    }
    // The link a reload would find, so that the payee's totals see the transaction at once.
    if (record.payeeObjectId == 0) record.payeeObjectId = payees.FindIdByName(payee.GetText());
    return true;
}

bool FinanceDatabase::WriteNewTransaction(TransactionRecord& record) {
    record.objectId = 0;
    if (!DrawId(record.storedId)) return false;
    return WriteImportedTransaction(record);
}

bool FinanceDatabase::UpdateTransactionRecord(const TransactionRecord& record) {
    if (!SeekStored(kTransactionDatabase, record.objectId)) return false;
    PutTransactionProperties(record);
    return RewriteTemplate(kTransactionDatabase, record.objectId);
}

bool FinanceDatabase::DeleteTransactionRecord(CEOID objectId) {
    if (!DeleteOne(kTransactionDatabase, objectId)) return false;
    MarkDirty();
    return true;
}

void FinanceDatabase::LoadTransactions(TransactionList& list, const std::function<void()>& meanwhile) {
    list.Clear();
    // The records are laid out on several threads, each building runs of the list apart with
    // texts shared among its own. The runs join the list in the order the file keeps the
    // records, and the list sorts itself. A transaction whose account is gone is left out.
    auto runs = CollectRunsOnThreads<TransactionRun, TransactionLoad>(
        DatabaseOf(kTransactionDatabase), kLoadThreads, [&](TransactionLoad& load, TransactionRun& run, CeRecord& read) {
            run.AddFilled([&](TransactionRecord& entry) {
                TakeReadTransaction(*this, read, entry, &load);
                return entry.accountObjectId != 0;
            });
        });
    // The runs join the list, and the transfer sides are linked from what the runs brought
    // before the sort sets it aside.
    auto build = [&list, &runs] {
        size_t count = 0;
        for (const TransactionRun& run : runs) count += run.GetCount();
        list.Reserve(count);
        for (TransactionRun& run : runs) list.Append(std::move(run));
        list.LinkLoadedPartners();
        list.Sort();
    };
    if (!meanwhile) {
        build();
        return;
    }
    // Building the list needs nothing but the runs: the caller's other work goes on beside it.
    std::jthread building = StartBeside(build);
    meanwhile();
}

// ---- Data manager ----

bool DataManager::AddTransaction(TransactionRecord& record, bool transfer, bool resort) {
    // The writes' alert checks run once, when the list holds the new transaction.
    BulkWriteScope once(*this);
    record.categoryObjectId = categories.FindIdByStoredId(record.categoryId);
    if (!WriteNewTransaction(record)) return false;
    TransactionRecord& partner = scratchTransactions[1];
    bool withPartner = transfer && record.transferAccountObjectId != 0 &&
                       record.transferAccountObjectId != record.accountObjectId;
    if (withPartner) {
        partner = record;
        partner.objectId = 0;
        partner.storedId = 0;
        partner.partnerObjectId = record.objectId;
        partner.partnerId = record.storedId;
        std::swap(partner.accountObjectId, partner.transferAccountObjectId);
        std::swap(partner.accountId, partner.transferAccountId);
        partner.amount *= -1.0;
        // The record's split rows are its own: its caller stores them under its stored id, so
        // the other side holds none and counts none.
        partner.hasSplits = 0;
        // A transfer is stored as both sides or not at all.
        if (!WriteNewTransaction(partner)) {
            DeleteTransactionRecord(record.objectId);
            record.objectId = 0;
            return false;
        }
        record.partnerObjectId = partner.objectId;
        record.partnerId = partner.storedId;
        if (!UpdateTransactionRecord(record)) {
            DeleteTransactionRecord(partner.objectId);
            DeleteTransactionRecord(record.objectId);
            record.objectId = record.partnerObjectId = record.partnerId = 0;
            return false;
        }
    }
    transactions.Add(record, false);
    // The partner side enters the list as well, so that balances and alerts see the whole
    // transfer before the next full reload.
    if (withPartner) transactions.Add(partner, false);
    if (resort) {
        allSplits.Sort();
        transactions.Sort();
        Reload(false, true);
        CheckBalanceAlerts();
        CheckBudgetAlerts();
    }
    if (!once.Commit()) {
        record.objectId = record.partnerObjectId = record.partnerId = 0;
        return false;
    }
    return true;
}

bool DataManager::AddTransactionNoReload(TransactionRecord& record) {
    const CEOID old = record.objectId;
    // The new record is written before the old one goes, so that a failed write loses nothing.
    PutTransactionProperties(record);
    record.objectId = WriteTemplate(kTransactionDatabase);
    if (!record.objectId) {
        record.objectId = old;
        return false;
    }
    if (old != 0 && transactions.FindById(old) && !DeleteTransaction(old, false, false)) {
        DeleteTransactionRecord(record.objectId);
        record.objectId = old;
        return false;
    }
    transactions.Add(record, false);
    return true;
}

bool DataManager::UpdateTransaction(TransactionRecord& record, bool reload, bool alert, bool splits) {
    BulkWriteScope once(*this);
    const TransactionRecord before = record;
    // A transfer side stored without its other side is written again alone: a change to it
    // makes no side that the data did not hold.
    const TransactionRecord* old = before.objectId != 0 ? transactions.FindById(before.objectId) : nullptr;
    const bool partner = reload && !(old && IsLoneTransferSide(*old));
    // The replacement is written first; the stored transaction goes only once it stands.
    record.partnerObjectId = 0;
    record.partnerId = 0;
    if (!AddTransaction(record, partner, false)) {
        record = before;
        return false;
    }
    const bool stored = old != nullptr;
    if (stored && !DeleteTransaction(before.objectId, false, splits)) {
        DeleteTransaction(record.objectId, false, false);
        record = before;
        return false;
    }
    if (reload) {
        allSplits.Sort();
        transactions.Sort();
        Reload(false, true);
    }
    if (alert) {
        CheckBalanceAlerts();
        CheckBudgetAlerts();
    }
    if (!once.Commit()) {
        record = before;
        return false;
    }
    return true;
}

bool DataManager::DeleteTransaction(CEOID objectId, bool reload, bool splits) {
    const TransactionRecord* t = transactions.FindById(objectId);
    if (!t) {
        FinishDeletion(reload);
        return false;
    }
    // Both sides and their split rows go in one commit: a side an import brought may have
    // rows of its own, which no transaction would name once it is gone.
    BulkWriteScope once(*this);
    const TransactionRecord* p = t->partnerObjectId ? transactions.FindById(t->partnerObjectId) : nullptr;
    const bool deleted = DeleteSide(*t, splits) && (!p || DeleteSide(*p, splits));
    FinishDeletion(reload);
    return deleted && once.Commit();
}

bool DataManager::DeleteTransactionSide(CEOID objectId, bool reload, bool splits) {
    const TransactionRecord* t = transactions.FindById(objectId);
    if (!t) return false;
    BulkWriteScope once(*this);
    const CEOID partnerObjectId = t->partnerObjectId;
    if (!DeleteSide(*t, splits)) return false;
    bool unlinked = true;
    if (const TransactionRecord* p = partnerObjectId ? transactions.FindById(partnerObjectId) : nullptr) {
        TransactionRecord alone = *p;
        alone.partnerObjectId = 0;
        alone.partnerId = 0;
        unlinked = RewriteCachedTransaction(*p, alone);
    }
    FinishDeletion(reload);
    return unlinked && once.Commit();
}

bool DataManager::DeleteSide(const TransactionRecord& entry, bool splits) {
    const DWORD storedId = entry.storedId;
    const CEOID objectId = entry.objectId;
    if (!DeleteTransactionRecord(objectId)) return false;
    transactions.MarkRemoved(objectId, false);
    // The rows go after their transaction: a failure leaves rows nothing names, never a split
    // transaction without its rows.
    if (splits) {
        DeleteSplitRecords(storedId);
        allSplits.DetachTransaction(storedId);
    }
    return true;
}

void DataManager::FinishDeletion(bool reload) {
    if (reload) {
        allSplits.Sort();
        transactions.Sort();
        Reload(false, true);
    }
    CheckBalanceAlerts();
    CheckBudgetAlerts();
}

bool DataManager::SetTransactionFlags(const TransactionRecord* entry, DWORD set, DWORD clear) {
    if (!entry || entry->objectId == 0) return false;
    TransactionRecord changed = *entry;
    changed.flags = (changed.flags | set) & ~clear;
    return RewriteCachedTransaction(*entry, changed);
}
