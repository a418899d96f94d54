// Categories in the database: the storage routines of the finance database and the data
// manager's category operations.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/RecordFields.h>

#include <context/DisplayState.h>

#include <algorithm>
#include <map>
#include <vector>

void FinanceDatabase::PutCategoryProperties(const CategoryRecord& record) {
    CeRecord& t = writeTemplates[kCategoryDatabase];
    t.SetString(CategoryProperty::FullName, CutText(record.fullName, kMaxCategoryName).GetText());
    t.SetInt32(CategoryProperty::Id, record.storedId);
    t.SetInt16(CategoryProperty::Kind, static_cast<SHORT>(record.kind));
    t.SetInt16(CategoryProperty::Reserved1, record.reserved1);
    t.SetInt32(CategoryProperty::Reserved2, record.reserved2);
    t.SetBlob(CategoryProperty::Icon, record.iconData ? record.iconSize : 0, record.iconData);
}

bool FinanceDatabase::GetCategoryProperties(CategoryRecord& record, const CeRecord& read) {
    read.GetInt32(CategoryProperty::Id, &record.storedId);
    ReadTextField(read, CategoryProperty::FullName, record.fullName);
    SHORT kind = 0;
    if (read.GetInt16(CategoryProperty::Kind, &kind)) record.kind = static_cast<WORD>(kind);
    read.GetInt16(CategoryProperty::Reserved1, &record.reserved1);
    read.GetInt32(CategoryProperty::Reserved2, &record.reserved2);
    ReadIconField(read, CategoryProperty::Icon, record.iconData, record.iconSize);
    return true;
}

namespace {

// Fills the record, reset first, from a record just read.
void TakeCategory(FinanceDatabase& finance, const CeRecord& read, CategoryRecord& record) {
    record.Reset();
    finance.GetCategoryProperties(record, read);
    record.objectId = read.GetOid();
}

bool ReadCategoryFrom(FinanceDatabase& finance, CeDatabase& database, CategoryRecord& record) {
    CeRecord& read = finance.readRecords[kCategoryDatabase];
    if (!database.ReadRecord(read, 0, nullptr)) {
        record.Reset();
        return false;
    }
    TakeCategory(finance, read, record);
    return true;
}

}  // namespace

bool FinanceDatabase::ReadCategory(CategoryRecord& record, DatabaseSlot* set) {
    return ReadCategoryFrom(*this, DatabaseOf(kCategoryDatabase, set), record);
}

bool FinanceDatabase::ReadVersion1Category(CategoryRecord& record) {
    if (!ReadCategoryFrom(*this, version1Databases[2].database, record)) return false;
    if (record.kind == 0) record.kind = kExpenseKind;
    return true;
}

bool FinanceDatabase::UpdateCategoryRecord(const CategoryRecord& record) {
    if (!SeekStored(kCategoryDatabase, record.objectId)) return false;
    PutCategoryProperties(record);
    return RewriteTemplate(kCategoryDatabase, record.objectId);
}

DWORD FinanceDatabase::WriteNewCategory(CategoryRecord& record, bool newId) {
    record.objectId = 0;
    if (newId && !DrawId(record.storedId)) return 0;
    PutCategoryProperties(record);
    record.objectId = WriteTemplate(kCategoryDatabase);
    return record.objectId ? record.storedId : 0;
}

DWORD FinanceDatabase::WriteImportedCategory(CategoryRecord& record) { return WriteNewCategory(record, false); }

bool FinanceDatabase::DeleteCategoryRecord(CEOID objectId) { return DeleteOne(kCategoryDatabase, objectId); }

void FinanceDatabase::LoadCategories(CategoryTable& table) {
    table.Clear();
    // In the database's order, by full name: a parent comes before its children.
    DatabaseOf(kCategoryDatabase).Walk(readRecords[kCategoryDatabase], [&](CeRecord& read) {
        TakeCategory(*this, read, scratchCategory);
        table.Add(scratchCategory.objectId, scratchCategory);
        scratchCategory.FreeIcon();
        return true;
    });
    table.Sort();
}

// ---- Data manager ----

bool DataManager::UpdateCategory(CategoryRecord& record, bool reload) {
    CategoryRecord* other = categories.FindByFullNameString(record.fullName);
    if (other && other->objectId != record.objectId) return false;
    if (!UpdateCategoryRecord(record)) return false;
    categories.Update(record.objectId, record);
    if (reload) {
        LoadCategories(categories);
        transactions.ComputeCategoryTotals(g_DisplayState.periodStart, g_DisplayState.periodEnd, allSplits, categories,
                                           accounts);
    }
    return true;
}

bool DataManager::AddCategory(CategoryRecord& record, bool reload, bool newId) {
    if (record.fullName.IsEmpty()) return false;
    // One trailing colon goes first, then the white space at both ends: "Auto: " keeps its colon.
    if (record.fullName.GetAt(record.fullName.GetLength() - 1) == L':')
        record.fullName = record.fullName.Left(record.fullName.GetLength() - 1);
    record.fullName.TrimRight();
    record.fullName.TrimLeft();
    if (record.fullName.IsEmpty()) return false;
    if (CategoryRecord* existing = categories.FindByFullNameString(record.fullName)) {
        record = *existing;
    } else {
        if (!WriteNewCategory(record, newId)) return false;
        categories.Add(record.objectId, record);
    }
    if (reload) {
        LoadCategories(categories);
        transactions.ComputeCategoryTotals(g_DisplayState.periodStart, g_DisplayState.periodEnd, allSplits, categories,
                                           accounts);
    }
    return true;
}

bool DataManager::MoveCategorySplits(DWORD from, DWORD to) {
    // The rows of every transaction that has one under the category, gathered in one pass.
    std::map<DWORD, std::vector<SplitRecord>> affected;
    for (int i = 0; i < allSplits.GetCount(); ++i) {
        const SplitRecord* row = allSplits.GetAt(i);
        if (row->categoryId == from && row->transactionId != 0) affected[row->transactionId];
    }
    for (int i = 0; i < allSplits.GetCount(); ++i) {
        const SplitRecord* row = allSplits.GetAt(i);
        auto found = affected.find(row->transactionId);
        if (found != affected.end()) found->second.push_back(*row);
    }
    std::map<DWORD, const TransactionRecord*> live;
    for (int i = 0; i < transactions.GetCount(); ++i) {
        const TransactionRecord* entry = transactions.GetAt(i);
        if (entry->objectId != 0 && affected.count(entry->storedId)) live[entry->storedId] = entry;
    }
    bool moved = true;
    for (const auto& [transactionId, split] : affected) {
        // Rows that no transaction names are left alone.
        const auto transaction = live.find(transactionId);
        if (transaction == live.end()) continue;
        SplitTable rows;
        for (SplitRecord row : split) {
            if (row.categoryId == from) row.categoryId = to;
            // A transaction keeps one row per category: a moved row meeting a row of the
            // replacement adds its amount to it.
            SplitRecord* same = nullptr;
            for (int j = 0; j < rows.GetCount() && row.categoryId != 0; ++j)
                if (rows.GetAt(j)->categoryId == row.categoryId) same = rows.GetAt(j);
            if (same)
                same->amount += row.amount;
            else
                rows.Add(row, false);
        }
        rows.SetTransactionId(transactionId);
        moved = ReplaceSplitsOf(transaction->second, rows, false) && moved;
    }
    allSplits.Sort();
    return moved;
}

bool DataManager::MoveCategoryBudgetRows(DWORD from, DWORD to) {
    std::vector<BudgetRowRecord> rows;
    ForEachStored(kBudgetDatabase, [&](CEOID oid) {
        BudgetRowRecord row;
        ReadBudgetRowProperties(row);
        row.objectId = oid;
        rows.push_back(row);
    });
    auto rewrite = [this](const BudgetRowRecord& row) {
        if (!SeekStored(kBudgetDatabase, row.objectId)) return false;
        FillBudgetRowProperties(row);
        return RewriteTemplate(kBudgetDatabase, row.objectId);
    };
    bool moved = true;
    for (BudgetRowRecord& row : rows) {
        if (row.categoryId != from || row.objectId == 0) continue;
        auto same = std::find_if(rows.begin(), rows.end(), [&](const BudgetRowRecord& r) {
            return r.objectId != 0 && r.budgetId == row.budgetId && r.categoryId == to;
        });
        if (same == rows.end()) {
            row.categoryId = to;
            moved = rewrite(row) && moved;
            continue;
        }
        // A budget plans a category once: the moved row's amounts join the replacement's row,
        // converted into its currency.
        double factor = exchangeRates.GetFactor(row.currencyId, same->currencyId);
        same->plannedIncome += row.plannedIncome * factor;
        same->plannedExpense += row.plannedExpense * factor;
        if (row.alert) same->alert = row.alert;
        if (rewrite(*same) && DeleteOne(kBudgetDatabase, row.objectId))
            row.objectId = 0;
        else
            moved = false;
    }
    budgetRows.Clear();
    LoadBudgetRows(budgetRows);
    return moved;
}

bool DataManager::IsCategoryUnused(DWORD storedId) {
    for (int i = 0; i < transactions.GetCount(); ++i) {
        const TransactionRecord* entry = transactions.GetAt(i);
        if (entry->objectId != 0 && entry->categoryId == storedId) return false;
    }
    for (int i = 0; i < allSplits.GetCount(); ++i)
        if (allSplits.GetAt(i)->categoryId == storedId) return false;
    for (int i = 0; i < budgetRows.GetCount(); ++i)
        if (budgetRows.GetAt(i)->categoryId == storedId) return false;
    return true;
}

bool DataManager::DeleteCategory(CEOID objectId, CEOID replacementObjectId, bool reload) {
    CategoryRecord* category = categories.FindById(objectId);
    CategoryRecord* replacement = replacementObjectId ? categories.FindById(replacementObjectId) : nullptr;
    if (replacement == category) replacement = nullptr;
    // Every rewrite and deletion would check the alerts over the whole list: they are checked
    // once, at the end; and the thousands of rewrites share one commit.
    BulkWriteScope once(*this);
    bool kept = true;  // every reference to the category is gone
    const DWORD storedId = category ? category->storedId : 0;
    if (category) {
        const DWORD replacementId = replacement ? replacement->storedId : 0;
        std::vector<const TransactionRecord*> filed;
        for (int i = 0; i < transactions.GetCount(); ++i) {
            const TransactionRecord* entry = transactions.GetAt(i);
            if (entry->objectId != 0 && entry->categoryObjectId == objectId) filed.push_back(entry);
        }
        if (!replacement) {
            std::vector<CEOID> ids;
            for (const TransactionRecord* entry : filed) ids.push_back(entry->objectId);
            for (CEOID id : ids) {
                // A transfer partner may have gone with its other side already.
                if (transactions.FindById(id)) kept = DeleteTransaction(id, false, true) && kept;
            }
        }
        // A rewrite keeps every entry where it is: the entries found stay valid.
        for (size_t i = 0; replacement && i < filed.size(); ++i) {
            TransactionRecord& scratch = scratchTransactions[0];
            scratch = *filed[i];
            scratch.categoryId = replacementId;
            scratch.categoryObjectId = replacementObjectId;
            kept = RewriteCachedTransaction(*filed[i], scratch) && kept;
        }
        if (!filed.empty()) transactions.Sort();
        if (replacement) {
            kept = MoveCategorySplits(storedId, replacementId) && kept;
            kept = MoveCategoryBudgetRows(storedId, replacementId) && kept;
            // The replacement's watched rows may have taken over the moved plans.
            CheckBudgetAlerts();
        }
    }
    // A category that something still names stays.
    const bool deleted = kept && DeleteCategoryRecord(objectId);
    if (!deleted) return false;
    if (reload) {
        LoadCategories(categories);
        Reload(false, true);
    }
    if (!once.Commit()) return false;
    // The budget check watches the categories rows name: the deleted one's notifications,
    // which no row names any more, are taken down here.
    ShowBudgetIncomeAlert(CeString(), 0.0, 0.0, storedId, false);
    ShowBudgetExpenseAlert(CeString(), 0.0, 0.0, storedId, false);
    return true;
}
