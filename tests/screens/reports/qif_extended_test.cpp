// The extended form: the system's own ids, currencies, wallets, rates and bank texts and its
// own sections go into a file and come back into an empty location; a file whose ids are in use
// is refused; each record starts empty; the plain form skips these sections whole.
#include "screens/reports/qif_test.h"

#include <data/RecurrencePeriods.h>

#include <foundation/StringUtils.h>

#include <platform/test/clock.h>

#include <sstream>

namespace {

using QifExtendedTest = QifTest;

// The extended tables and the accounts and categories with their ids, one line a record.
std::wstring ExtendedTables() {
    // Prints every record of each table in storage order, so two results compare equal only when
    // the contents and the order both match. Exchange rates, alerts and budget rows have no id of
    // their own here. Each is printed by the ids and amounts it holds.
    DataManager& m = g_DataManager;
    std::wostringstream out;
    // Count and fetch take the same false argument, so each index reaches a stored account.
    for (int i = 0; i < m.accounts.GetCount(false); ++i) {
        const AccountRecord& a = *m.accounts.GetAtStorage(i, false);
        // A bar separates the four text fields, so text with spaces, such as "Main branch", still
        // keeps the fields apart.
        out << L"account " << a.storedId << L' ' << a.name << L' ' << a.type << L' ' << a.info << L'|' << a.phone
            << L'|' << a.routing << L'|' << a.address << L' ' << a.currencyId << L' ' << a.walletId << L'\n';
    }
    for (int i = 0; i < m.categories.GetCount(); ++i)
        out << L"category " << m.categories.GetAtStorage(i)->storedId << L' '
            << m.categories.GetAtStorage(i)->fullName.GetText() << L'\n';
    for (int i = 0; i < m.wallets.GetCount(); ++i)
        out << L"wallet " << m.wallets.GetAt(i, false)->storedId << L' ' << m.wallets.GetAt(i, false)->name.GetText()
            << L'\n';
    for (int i = 0; i < m.currencies.GetCount(); ++i) {
        const CurrencyRecord& c = *m.currencies.GetAt(i);
        out << L"currency " << c.storedId << L' ' << c.code.GetText() << L' ' << c.name.GetText() << L' ' << c.home
            << L'\n';
    }
    for (int i = 0; i < m.exchangeRates.GetCount(); ++i) {
        const ExchangeRateRecord& r = *m.exchangeRates.GetAt(i);
        out << L"rate " << r.currencyA << L' ' << r.amountA << L' ' << r.currencyB << L' ' << r.amountB << L'\n';
    }
    for (int i = 0; i < m.balanceAlerts.GetCount(); ++i) {
        const BalanceAlertRecord& a = *m.balanceAlerts.GetAt(i);
        out << L"alert " << a.accountId << L' ' << a.currencyId << L' ' << a.limit << L'\n';
    }
    for (int i = 0; i < m.budgetHeaders.GetCount(); ++i) {
        const BudgetHeaderRecord& b = *m.budgetHeaders.GetAt(i);
        out << L"budget " << b.storedId << L' ' << b.name.GetText() << L' ' << b.fromDate << L' ' << b.toDate << L'\n';
    }
    for (int i = 0; i < m.budgetRows.GetCount(); ++i) {
        const BudgetRowRecord& r = *m.budgetRows.GetAt(i);
        out << L"row " << r.budgetId << L' ' << r.categoryId << L' ' << r.currencyId << L' ' << r.plannedIncome << L' '
            << r.plannedExpense << L' ' << r.alert << L'\n';
    }
    for (int i = 0; i < m.recurrences.GetCount(); ++i) {
        const RecurrenceRecord& r = *m.recurrences.GetAt(i);
        out << L"recurrence " << r.recurrenceId << L' ' << r.period << L' ' << r.mode << L'\n';
    }
    return out.str();
}


// Empties the location: no default currencies or wallet either.
void EmptyLocation() {
    // Reopens and reloads after emptying, so the in-memory tables match the empty store.
    // ASSERT_TRUE in a void helper leaves only this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    g_DataManager.EmptyAllDatabases();
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, false);
}

TEST_F(QifExtendedTest, EverythingComesBackIntoAnEmptyLocation) {
    DataManager& m = g_DataManager;
    // The choice's currencyId and walletId act as the default currency and wallet. The rate,
    // alert, budget row and staged transaction below all point to them.
    const QifImportChoice usd = Choice();
    AccountRecord checking = AddAccount(L"Checking");
    CopyTextN(checking.info, 30, L"Main branch", -1);
    CopyTextN(checking.phone, 30, L"555-0100", -1);
    CopyTextN(checking.routing, 30, L"021000021", -1);
    // Writing the three texts puts them in the account line of ExtendedTables. That makes the
    // round trip check the texts too.
    ASSERT_TRUE(m.UpdateAccount(checking, true));
    CategoryRecord food;
    food.fullName = L"Food";
    food.kind = kExpenseKind;
    ASSERT_TRUE(m.AddCategory(food, true, true));
    WalletRecord travel;
    travel.name = L"Travel";
    ASSERT_TRUE(m.AddWallet(travel, false, true));
    CurrencyRecord chf;
    chf.code = L"CHF";
    chf.name = L"Swiss Franc";
    // The rate below takes chf.storedId, so this call must have filled it in.
    ASSERT_TRUE(m.AddCurrency(chf, false, true));
    ExchangeRateRecord rate;
    rate.currencyA = usd.currencyId;
    rate.amountA = 1.0;
    rate.currencyB = chf.storedId;
    // The rate is stored as a pair: 1.0 of the first currency against 0.8875 of the second.
    rate.amountB = 0.8875;
    ASSERT_TRUE(m.WriteNewExchangeRate(rate));
    BalanceAlertRecord all;
    // Alerts for all accounts carry kAllAccountsId. The export check below expects it written as
    // A-1.
    all.accountId = kAllAccountsId;
    all.currencyId = usd.currencyId;
    all.limit = 500.0;
    ASSERT_TRUE(m.WriteNewBalanceAlert(all));
    BudgetHeaderRecord year;
    year.name = L"Year";
    year.fromDate = Hours(2026, 1, 1);
    year.toDate = Hours(2026, 12, 31);
    ASSERT_TRUE(m.AddBudgetHeader(year, true));
    BudgetRowRecord row;
    row.budgetId = year.storedId;
    row.categoryId = food.storedId;
    row.currencyId = usd.currencyId;
    row.plannedExpense = 1200.0;
    row.alert = 1;
    ASSERT_TRUE(m.AddBudgetRow(row));
    // The transaction's storedId also serves as the recurrence id, and the transaction then points
    // back at it.
    TransactionRecord t = AddTransaction(checking, -80.0, Hours(2026, 3, 1));
    RecurrenceRecord monthly;
    monthly.recurrenceId = t.storedId;
    monthly.period = 3;
    monthly.mode = 1;
    ASSERT_TRUE(m.AddRecurrence(monthly, 0, false));
    t.recurrenceId = t.storedId;
    // A rate other than 1.0, so the staged row shows the rate was read from the file and not
    // defaulted.
    t.rate = 1.125;
    ASSERT_TRUE(m.UpdateTransactionRecord(t));
    // Reloading makes ExtendedTables read what the store holds, which is also what an import must
    // rebuild.
    m.Reload(true, false);
    const std::wstring expected = ExtendedTables();

    // The trailing true asks for the extended form. The plain export further down leaves it off.
    ASSERT_TRUE(g_QifEngine.WriteFile(DevicePath(L"all.qif").c_str(), kAllAccountsId, kQifExportAll, true).Ok());
    const std::string file = Bytes(L"all.qif");
    // The export ends lines with CR LF. The alert's limit 500.0 is written as T500.00, followed by
    // its currency line.
    EXPECT_NE(std::string::npos, file.find("!Balance alerts\r\nT500.00\r\nC"));
    EXPECT_NE(std::string::npos, file.find("A-1\r\n^\r\n"));

    // A location that holds these ids refuses the file and keeps what it has.
    const std::wstring before = Snapshot();
    // Reading back into the same location, where every id in the file already exists.
    QifReadResult read = g_QifEngine.ReadFile(Put(L"in.qif", file).c_str(), kQifStaged, true, true);
    EXPECT_EQ(QifError::IdInUse, read.error);
    // The error carries the 1-based line of the record whose id is taken.
    EXPECT_GT(read.line, 0);
    // Both the snapshot and the extended tables are unchanged, so a refused file leaves no partial
    // records.
    EXPECT_EQ(before, Snapshot());
    EXPECT_EQ(expected, ExtendedTables());

    // An empty location takes everything with its ids.
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(EmptyLocation());
    read = g_QifEngine.ReadFile(Put(L"in.qif", file).c_str(), kQifStaged, true, true);
    ASSERT_TRUE(read.Ok()) << read.Describe().GetText();
    g_DataManager.Reload(true, false);
    EXPECT_EQ(expected, ExtendedTables());
    // The staged transaction carries its currency, wallet, rate and recurrence.
    const std::vector<TransactionRecord> rows = Staged();
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(t.storedId, rows[0].recurrenceId);
    EXPECT_EQ(usd.currencyId, rows[0].currencyId);
    EXPECT_EQ(usd.walletId, rows[0].walletId);
    EXPECT_DOUBLE_EQ(1.125, rows[0].rate);
    // New ids come after the ids kept.
    EXPECT_GT(g_DataManager.NextId(), t.storedId);
}

TEST_F(QifExtendedTest, EachRecordStartsEmptyAndIntegersMayBeSigned) {
    ASSERT_NO_FATAL_FAILURE(EmptyLocation());
    // Currency 902 has only a code, so its name must stay empty rather than carry 901's. The alert
    // has a negative limit and the id -1. The bank record's 8 line gives the rate 1.25.
    const std::string file =
        "!Currencies\nC901\n1Franc\n2CHF\nH0\n^\nC902\n2SEK\n^\n"
        "!Balance alerts\nT-25.50\nC901\nA-1\n^\n"
        "!Type:Bank\nD5/1'3\nT-10.00\n81.2500\n^\n";
    const QifReadResult read = g_QifEngine.ReadFile(Put(L"in.qif", file).c_str(), kQifStaged, true, true);
    ASSERT_TRUE(read.Ok()) << read.Describe().GetText();
    // The emptied location held no currencies, so both come from the file.
    ASSERT_EQ(2, g_DataManager.currencies.GetCount());
    EXPECT_TRUE(g_DataManager.currencies.FindByStoredId(902)->name.IsEmpty());
    ASSERT_EQ(1, g_DataManager.balanceAlerts.GetCount());
    EXPECT_EQ(kAllAccountsId, g_DataManager.balanceAlerts.GetAt(0)->accountId);
    EXPECT_DOUBLE_EQ(-25.5, g_DataManager.balanceAlerts.GetAt(0)->limit);
    EXPECT_DOUBLE_EQ(1.25, Staged()[0].rate);

    const std::wstring before = Snapshot();
    const QifReadResult bad =
        g_QifEngine.ReadFile(Put(L"bad.qif", "!Entities\n1x7\n2Home\n^\n").c_str(), kQifStaged, true, true);
    EXPECT_EQ(QifError::BadAmount, bad.error);
    EXPECT_EQ(2, bad.line);
    // Records the earlier read stored stay, and nothing of the bad file is added.
    EXPECT_EQ(before, Snapshot());
}

// A rate of 0 or below, a transaction's or an exchange rate's amount, would turn the money it
// converts around or make it from nothing: the file is refused at its line and nothing of it is
// kept.
TEST_F(QifExtendedTest, ARateThatIsNotAboveZeroRefusesTheFileAtItsLine) {
    const struct {
        const char* file;
        int line;
    } files[] = {
        {"!Type:Bank\nD5/1'3\nT-10.00\n8-1.2500\n^\n", 4},
        {"!Type:Bank\nD5/1'3\nT-10.00\n80.0000\n^\n", 4},
        {"!Currencies\nC901\n2CHF\n^\n!Exchanges\n1901\n2-1.0000\n3902\n41.0000\n^\n", 7},
        {"!Exchanges\n1901\n22.0000\n3902\n40.0000\n^\n", 5},
    };
    for (const auto& f : files) {
        // Failures name the file text, so a failing case can be told apart.
        SCOPED_TRACE(f.file);
        // Covers transactions and the extended tables together. In the third case, currency 901
        // must also be gone.
        const std::wstring before = Snapshot() + ExtendedTables();
        const QifReadResult read = g_QifEngine.ReadFile(Put(L"in.qif", f.file).c_str(), kQifStaged, true, true);
        EXPECT_EQ(QifError::BadRate, read.error);
        EXPECT_EQ(f.line, read.line);
        // Transaction rates and exchange rates give the same message.
        EXPECT_NE(std::wstring(read.Describe().GetText()).find(L"The exchange rate should be greater than zero."),
                  std::wstring::npos);
        EXPECT_EQ(before, Snapshot() + ExtendedTables());
        EXPECT_TRUE(Staged().empty());
    }
}

TEST_F(QifExtendedTest, AFailedWriteTakesBackTheExtendedRecords) {
    ASSERT_NO_FATAL_FAILURE(EmptyLocation());
    const std::string file =
        "!Entities\n1700\n2Home\n^\n!Currencies\nC701\n2CHF\n^\n"
        "!Balance alerts\nT5.00\nC701\nA-1\n^\n!Exchanges\n1701\n21.0000\n3702\n42.0000\n^\n";
    const std::wstring before = Snapshot() + ExtendedTables();
    RefuseInsertsAfter(3);  // wallet, currency and alert are written, the rate is refused
    const QifReadResult read = g_QifEngine.ReadFile(Put(L"in.qif", file).c_str(), kQifStaged, true, true);
    // Writes are allowed again right after the read, so the checks and TearDown run normally.
    RefuseWrites(false);
    EXPECT_EQ(QifError::WriteFailed, read.error);
    EXPECT_EQ(before, Snapshot() + ExtendedTables());
    // Equality after a reload shows the store itself, not just memory, lost the wallet, currency
    // and alert that were written.
    g_DataManager.Reload(true, false);
    EXPECT_EQ(before, Snapshot() + ExtendedTables());
}

TEST_F(QifExtendedTest, ThePlainFormSkipsTheExtendedSectionsWhole) {
    // The plain form skips the alert section, and its 8 line does not set the rate: 1.5 in the
    // file, 1.0 staged.
    const QifReadResult read = Read("!Balance alerts\nT500.00\nC1\nA-1\n^\n!Type:Bank\nD5/1'3\nT-2.00\n81.5\n^\n");
    ASSERT_TRUE(read.Ok()) << read.Describe().GetText();
    // Only the balance-alert section is skipped. The bank section is read.
    EXPECT_EQ(1, read.sectionsSkipped);
    const std::vector<TransactionRecord> rows = Staged();
    ASSERT_EQ(1u, rows.size());
    EXPECT_DOUBLE_EQ(-2.0, rows[0].amount);
    EXPECT_DOUBLE_EQ(1.0, rows[0].rate);
    // The skipped section stores no alert.
    EXPECT_EQ(0, g_DataManager.balanceAlerts.GetCount());
}

// Mode 4 stores every transaction into its account at once: a whole file written here comes
// back into a new location as stored transactions, with their splits and linked transfers.
TEST_F(QifExtendedTest, StoringAtOnceBringsAWholeFileBackAsTransactions) {
    DataManager& m = g_DataManager;
    const AccountRecord checking = AddAccount(L"Checking");
    const AccountRecord savings = AddAccount(L"Savings");
    CategoryRecord food;
    food.fullName = L"Food";
    food.kind = kExpenseKind;
    ASSERT_TRUE(m.AddCategory(food, true, true));
    // Checking gets 900.00 in and 50.00 out to Savings, and then the 30.00 purchase below.
    AddTransaction(checking, 900.0, Hours(2026, 3, 1), kQifImported);
    AddTransaction(checking, -50.0, Hours(2026, 3, 2), kQifCreated, &savings);
    const TransactionRecord shop = AddTransaction(checking, -30.0, Hours(2026, 3, 3));
    SplitTable rows;
    // The split rows of -20.0 and -10.0 add up to the purchase's -30.0.
    for (const auto& [order, amount] : {std::pair{1u, -20.0}, std::pair{2u, -10.0}}) {
        SplitRecord row;
        row.order = order;
        row.categoryId = food.storedId;
        row.amount = amount;
        rows.Add(row, false);
    }
    rows.SetTransactionId(shop.storedId);
    ASSERT_TRUE(m.ReplaceSplits(rows, true));
    // Without the trailing true this is the plain form, so the file carries no ids, currencies or
    // wallets.
    ASSERT_TRUE(g_QifEngine.WriteFile(DevicePath(L"all.qif").c_str(), kAllAccountsId, kQifExportAll).Ok());
    const std::string file = Bytes(L"all.qif");

    TearDown();
    SetUp();
    // Without kQifStaged each transaction is stored into its account. Four are stored: three in
    // Checking plus the Savings side of the transfer.
    const QifReadResult read = g_QifEngine.ReadFile(Put(L"in.qif", file).c_str(), kQifImported, true);
    ASSERT_TRUE(read.Ok()) << read.Describe().GetText();
    EXPECT_EQ(4, read.stored);
    EXPECT_EQ(0, read.staged);
    EXPECT_TRUE(Staged().empty());
    // A find result of 0 means the summary starts with this text.
    EXPECT_EQ(0u, std::wstring(read.Describe().GetText()).find(L"4 transactions stored, 2 accounts and 1 category"));
    m.Reload(true, false);  // as the next start reads them
    const AccountRecord* back = m.accounts.FindByName(L"Checking");
    const AccountRecord* other = m.accounts.FindByName(L"Savings");
    ASSERT_TRUE(back && other);
    // Checking is 900 - 50 - 30 = 820. Savings holds the 50 transferred in.
    EXPECT_NEAR(820.0, Balance(*back), 0.001);
    EXPECT_NEAR(50.0, Balance(*other), 0.001);
    const DWORD home = m.currencies.GetHomeCurrency()->storedId;
    EXPECT_EQ(home, back->currencyId) << "a new account of a plain file takes the home currency";
    int splitRows = 0;
    for (int i = 0; i < m.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *m.transactions.GetAt(i);
        if (t.objectId == 0) continue;
        // Every stored transaction carries kQifImported, including the one first created with
        // kQifCreated.
        EXPECT_EQ(kQifImported, t.flags);
        EXPECT_EQ(home, t.currencyId);
        if (t.IsTransfer()) {
            EXPECT_NE(0u, t.partnerObjectId) << "the two sides are linked";
        }
        // Only the split purchase has the amount -30.0, so its splits are the ones counted.
        if (t.amount == -30.0) {
            SplitTable stored;
            m.allSplits.CollectForTransaction(t.storedId, stored);
            splitRows = stored.GetCount();
        }
    }
    EXPECT_EQ(2, splitRows);
}

// A recurring series written with the extended form and stored at once into an empty location
// goes on there as one series: its transactions name the recurrence read with them, and the
// recurring run books the next month once, from the latest of them.
TEST_F(QifExtendedTest, StoringAtOnceKeepsARecurringSeries) {
    DataManager& m = g_DataManager;
    const AccountRecord checking = AddAccount(L"Checking");
    RecurrenceRecord monthly;
    monthly.period = kRecurMonthly;
    // The rent transactions below take monthly.recurrenceId, so this call must have set it.
    ASSERT_TRUE(m.AddRecurrence(monthly, 0, true));
    for (DWORD date : {Hours(2026, 11, 5), Hours(2026, 12, 5)}) {
        TransactionRecord rent = AddTransaction(checking, -700.0, date);
        rent.recurrenceId = monthly.recurrenceId;
        ASSERT_TRUE(m.UpdateTransactionRecord(rent));
    }
    // A transaction outside any series, so three are stored while the series keeps two members.
    AddTransaction(checking, -20.0, Hours(2026, 12, 6));  // of no series
    m.Reload(true, false);
    ASSERT_TRUE(g_QifEngine.WriteFile(DevicePath(L"all.qif").c_str(), kAllAccountsId, kQifExportAll, true).Ok());
    const std::string file = Bytes(L"all.qif");

    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(EmptyLocation());
    const QifReadResult read = g_QifEngine.ReadFile(Put(L"in.qif", file).c_str(), kQifImported, true, true);
    ASSERT_TRUE(read.Ok()) << read.Describe().GetText();
    EXPECT_EQ(3, read.stored);
    m.Reload(true, false);
    // The empty location had no recurrence, so exactly one means the series was read once, not
    // once per member.
    ASSERT_EQ(1, m.recurrences.GetCount());
    const RecurrenceRecord& series = *m.recurrences.GetAt(0);
    EXPECT_EQ(kRecurMonthly, series.period);
    // Lists the days (hours / 24) of stored transactions in the series, sorted, so the hour of a
    // booking does not matter.
    auto members = [&m, &series] {
        std::vector<DWORD> dates;
        for (int i = 0; i < m.transactions.GetCount(); ++i)
            if (const TransactionRecord& t = *m.transactions.GetAt(i); t.objectId && t.recurrenceId == series.recurrenceId)
                dates.push_back(t.date / 24);
        std::sort(dates.begin(), dates.end());
        return dates;
    };
    EXPECT_EQ((std::vector<DWORD>{Hours(2026, 11, 5) / 24, Hours(2026, 12, 5) / 24}), members());

    // On 10 January 2027 the next monthly date, 5 January, is due. Counting from 5 December gives
    // exactly one new date. Counting from 5 November would book 5 December a second time.
    platform::test::SetLocalTime(2027, 1, 10, 10, 0, 0);
    m.CreateDueRecurringTransactions();
    EXPECT_EQ((std::vector<DWORD>{Hours(2026, 11, 5) / 24, Hours(2026, 12, 5) / 24, Hours(2027, 1, 5) / 24}),
              members());
}

TEST_F(QifExtendedTest, StoringAtOnceRefusesATransactionOfNoAccountAndTakesBackAFailure) {
    AddAccount(L"Cash");
    const std::wstring before = Snapshot();
    // A single account's export names no account: nothing of it is stored.
    QifReadResult read =
        g_QifEngine.ReadFile(Put(L"one.qif", "!Account\nNNew\n^\n!Clear:AutoSwitch\n!Type:Bank\nD5/1'3\nT-2.00\n^\n").c_str(),
                             kQifImported, true);
    EXPECT_EQ(QifError::NoAccount, read.error);
    EXPECT_EQ(6, read.line);
    EXPECT_EQ(before, Snapshot());

    // The account and the first transaction are written, the second is refused.
    RefuseInsertsAfter(2);
    read = g_QifEngine.ReadFile(
        Put(L"two.qif", "!Account\nNNew\n^\n!Type:Bank\nD5/1'3\nT-2.00\nPShop\n^\nD6/1'3\nT-3.00\nPMarket\n^\n").c_str(),
        kQifImported, true);
    RefuseWrites(false);
    EXPECT_EQ(QifError::WriteFailed, read.error);
    EXPECT_EQ(before, Snapshot());
    g_DataManager.Reload(true, false);
    // The reload shows the store kept neither the new account nor the first transaction.
    EXPECT_EQ(before, Snapshot());
}

}  // namespace

