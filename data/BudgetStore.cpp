// Budgets in the database: reading and writing the stored budgets and budget rows.
#include <data/DataManager.h>
#include <data/RecordFields.h>

// Stages the budget in the write template of the header database, and WriteTemplate stores it. The
// object id is not a property.
void FinanceDatabase::FillBudgetHeaderProperties(const BudgetHeaderRecord& budget) {
    CeRecord& t = writeTemplates[kBudgetHeaderDatabase];
    t.SetInt32(BudgetHeaderProperty::Id, budget.storedId);
    t.SetString(BudgetHeaderProperty::Name, budget.name.GetText());
    t.SetInt32(BudgetHeaderProperty::From, budget.fromDate);
    t.SetInt32(BudgetHeaderProperty::To, budget.toDate);
}

// Reads the record last loaded for the header database. The getters' results are not checked, so
// the return is always true.
bool FinanceDatabase::ReadBudgetHeaderProperties(BudgetHeaderRecord& budget) {
    const CeRecord& r = readRecords[kBudgetHeaderDatabase];
    r.GetInt32(BudgetHeaderProperty::Id, &budget.storedId);
    ReadTextField(r, BudgetHeaderProperty::Name, budget.name);
    r.GetInt32(BudgetHeaderProperty::From, &budget.fromDate);
    r.GetInt32(BudgetHeaderProperty::To, &budget.toDate);
    return true;
}

// Clears the table, then adds each stored budget under its record's object id. Returns true when
// at least one was read.
bool FinanceDatabase::LoadBudgetHeaders(BudgetHeaderTable& table) {
    table.Clear();
    bool read = false;
    ForEachByPosition(kBudgetHeaderDatabase, [&](CEOID oid) {
        BudgetHeaderRecord budget;
        ReadBudgetHeaderProperties(budget);
        table.Add(oid, budget);
        read = true;
    });
    return read;
}

// The object id is set to 0 first, so it reads 0 after any failure. With newId false, the stored
// id is kept, so the budget's rows, which name it by that id, still match.
bool FinanceDatabase::WriteNewBudgetHeader(BudgetHeaderRecord& budget, bool newId) {
    budget.objectId = 0;
    if (newId && !DrawId(budget.storedId)) return false;
    FillBudgetHeaderProperties(budget);
    budget.objectId = WriteTemplate(kBudgetHeaderDatabase);
    return budget.objectId != 0;
}

void FinanceDatabase::FillBudgetRowProperties(const BudgetRowRecord& row) {
    CeRecord& t = writeTemplates[kBudgetDatabase];
    t.SetInt32(BudgetRowProperty::SortKey, row.sortKey);
    t.SetInt32(BudgetRowProperty::BudgetId, row.budgetId);
    t.SetInt32(BudgetRowProperty::Reserved, row.reserved);
    t.SetInt32(BudgetRowProperty::CategoryId, row.categoryId);
    t.SetInt32(BudgetRowProperty::CurrencyId, row.currencyId);
    t.SetDouble(BudgetRowProperty::Income, row.plannedIncome);
    t.SetDouble(BudgetRowProperty::Expense, row.plannedExpense);
    t.SetInt16(BudgetRowProperty::Alert, row.alert);
}

bool FinanceDatabase::ReadBudgetRowProperties(BudgetRowRecord& row) {
    const CeRecord& r = readRecords[kBudgetDatabase];
    r.GetInt32(BudgetRowProperty::SortKey, &row.sortKey);
    r.GetInt32(BudgetRowProperty::BudgetId, &row.budgetId);
    r.GetInt32(BudgetRowProperty::Reserved, &row.reserved);
    r.GetInt32(BudgetRowProperty::CategoryId, &row.categoryId);
    r.GetInt32(BudgetRowProperty::CurrencyId, &row.currencyId);
    r.GetDouble(BudgetRowProperty::Income, &row.plannedIncome);
    r.GetDouble(BudgetRowProperty::Expense, &row.plannedExpense);
    r.GetInt16(BudgetRowProperty::Alert, &row.alert);
    return true;
}

bool FinanceDatabase::LoadBudgetRows(BudgetRowTable& table) {
    table.Clear();
    bool read = false;
    ForEachByPosition(kBudgetDatabase, [&](CEOID oid) {
        BudgetRowRecord row;
        ReadBudgetRowProperties(row);
        row.objectId = oid;
        // Add rejects a row whose category and budget pair is already in the table, so such a
        // stored row is left out.
        table.Add(row);
        read = true;
    });
    return read;
}

bool FinanceDatabase::WriteNewBudgetRow(const BudgetRowRecord& row) {
    FillBudgetRowProperties(row);
    return WriteTemplate(kBudgetDatabase) != 0;
}

bool FinanceDatabase::WriteAllBudgetRows(BudgetRowTable& table) {
    bool written = false;
    // Holds only the last write's result, and false for an empty table.
    for (int i = 0; i < table.GetCount(); ++i) written = WriteNewBudgetRow(*table.GetAt(i));
    return written;
}

bool FinanceDatabase::WriteBudgetRows(BudgetRowTable& table) {
    bool written = true;
    // The write comes before the &&, so every row is tried. The result is true only when all
    // writes succeed, and true for an empty table.
    for (int i = 0; i < table.GetCount(); ++i) written = WriteNewBudgetRow(*table.GetAt(i)) && written;
    // The rows join the data manager's table whatever the writes returned, without the pair test.
    budgetRows.AppendAll(table);
    return written;
}
