// Reading QIF files: what is staged and created from files as other programs write them, what
// is refused (changing nothing), and that a failed write keeps nothing of the file.
#include "screens/reports/qif_fixtures.h"
#include "screens/reports/qif_test.h"

#include <platform/test/store_faults.h>

#include <filesystem>
#include <map>

namespace {

using QifReaderTest = QifTest;

// Adds the amounts of the rows whose accountId matches; 0 selects the rows staged with no account,
// and no match gives 0.0.
double Sum(const std::vector<TransactionRecord>& rows, DWORD accountId) {
    double sum = 0.0;
    for (const TransactionRecord& r : rows)
        if (r.accountId == accountId) sum += r.amount;
    return sum;
}

// Gives null when no category has that full colon-separated name, which the check for Home relies
// on.
const CategoryRecord* Category(const wchar_t* name) { return g_DataManager.categories.FindByFullName(name); }

TEST_F(QifReaderTest, OneAccountsExportIsStagedWithoutAccount) {
    // The date order is set before reading, since the dates in this fixture are read under it.
    SetDateOrder(2);
    const QifReadResult read = Read(qif_fixtures::kSingleAccount);
    ASSERT_TRUE(read.Ok()) << read.Describe().GetText();
    const std::vector<TransactionRecord> rows = Staged();
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ(4, read.staged);
    EXPECT_NEAR(1084.33, Sum(rows, 0), 0.001);  // worked out in the fixture

    const TransactionRecord& grocer = rows[0];
    EXPECT_EQ(Hours(2003, 1, 5), grocer.date);
    EXPECT_DOUBLE_EQ(-45.67, grocer.amount);
    EXPECT_DOUBLE_EQ(1.0, grocer.rate);
    EXPECT_STREQ(L"Corner Grocer", grocer.payee.GetText());
    EXPECT_STREQ(L"Weekly shop", grocer.memo.GetText());
    EXPECT_STREQ(L"1001", grocer.number.GetText());
    EXPECT_EQ(kStateCleared, grocer.state);
    // Every row a read stages carries kQifStaged as its flags.
    EXPECT_EQ(kQifStaged, grocer.flags);
    EXPECT_EQ(Category(L"Food:Groceries")->storedId, grocer.categoryId);
    EXPECT_EQ(Category(L"Food:Groceries")->objectId, grocer.categoryObjectId);
    EXPECT_EQ(kStateReconciled, rows[1].state);
    EXPECT_EQ(kStatePending, rows[2].state);
    EXPECT_EQ(Category(L"Utilities:Electric")->storedId, rows[2].categoryId);  // "/Home" dropped

    // New categories take the kind of the amount that named them, their parents too.
    EXPECT_EQ(5, read.categoriesCreated);
    EXPECT_EQ(kExpenseKind, Category(L"Food")->kind);
    EXPECT_EQ(kExpenseKind, Category(L"Utilities")->kind);
    EXPECT_EQ(kIncomeKind, Category(L"Salary")->kind);
    // Parent links use the parent's objectId, not its storedId.
    EXPECT_EQ(Category(L"Food")->objectId, Category(L"Food:Groceries")->parentId);

    // The split: its own rows, the unknown category and the gap to the amount without category.
    SplitTable splits;
    // The splits are found by the staged row's objectId and appended to the table in file order.
    g_QifEngine.CollectStagedSplits(rows[3].objectId, splits);
    ASSERT_EQ(3, splits.GetCount());
    // hasSplits holds the number of split rows, so it matches GetCount here.
    EXPECT_EQ(3u, rows[3].hasSplits);
    EXPECT_EQ(Category(L"Food:Groceries")->storedId, splits.GetAt(0)->categoryId);
    EXPECT_DOUBLE_EQ(-80.0, splits.GetAt(0)->amount);
    // A split whose category does not exist gets category 0. It is counted in splitCategoriesLost
    // and its name is listed in unknownSplitCategories; it is not created.
    EXPECT_EQ(0u, splits.GetAt(1)->categoryId);
    EXPECT_DOUBLE_EQ(-30.0, splits.GetAt(1)->amount);
    EXPECT_EQ(1, read.splitCategoriesLost);
    EXPECT_EQ(std::vector<std::wstring>{L"Household"}, read.unknownSplitCategories);
    // The third split is added by the read to carry what the listed splits leave of the row's
    // amount, with no category.
    EXPECT_EQ(0u, splits.GetAt(2)->categoryId);
    EXPECT_DOUBLE_EQ(-10.0, splits.GetAt(2)->amount);
    // A read stages splits apart from editSplits, which stays empty.
    EXPECT_EQ(0, g_DataManager.editSplits.GetCount());
}

TEST_F(QifReaderTest, AWholeFileCreatesItsAccountsAndStagesEachSectionUnderItsAccount) {
    const QifReadResult read = Read(qif_fixtures::kWholeFile);
    ASSERT_TRUE(read.Ok()) << read.Describe().GetText();
    EXPECT_EQ(3, read.accountsCreated);
    EXPECT_EQ(2, read.categoriesCreated);
    EXPECT_EQ(4, read.sectionsSkipped);
    // at() throws when the key is missing, so this also requires Brokerage to be listed.
    EXPECT_EQ(1, read.actionsLeftOut.at(L"Brokerage"));
    ASSERT_EQ(1u, read.unknownAccounts.size());
    EXPECT_EQ(L"Old Card", read.unknownAccounts[0]);
    EXPECT_FALSE(Category(L"Home"));  // a class, not a category

    AccountList& accounts = g_DataManager.accounts;
    const AccountRecord* checking = accounts.FindByName(L"Checking");
    const AccountRecord* savings = accounts.FindByName(L"Savings");
    const AccountRecord* brokerage = accounts.FindByName(L"Brokerage");
    ASSERT_TRUE(checking && savings && brokerage);
    // type is a wide C string, hence STREQ.
    EXPECT_STREQ(L"Invst", brokerage->type);

    const std::vector<TransactionRecord> rows = Staged();
    ASSERT_EQ(7u, rows.size());  // no memorized entry, price or buy among them
    EXPECT_NEAR(1780.0, Sum(rows, checking->storedId), 0.001);
    EXPECT_NEAR(500.0, Sum(rows, savings->storedId), 0.001);
    EXPECT_NEAR(100.0, Sum(rows, brokerage->storedId), 0.001);
    // The cast truncates toward zero, so any total between -1 and 1 for rows without an account
    // passes, 0.4 as well as 0.
    EXPECT_EQ(0, static_cast<int>(Sum(rows, 0)));

    // operator[] builds an empty record for a payee that is missing. A missing payee therefore
    // shows up as ids of 0, not as a lookup failure. A later row with the same payee overwrites an
    // earlier one.
    std::map<std::wstring, TransactionRecord> byPayee;
    for (const TransactionRecord& r : rows) byPayee[r.payee.GetText()] = r;
    EXPECT_EQ(0u, byPayee[L"Opening Balance"].transferAccountId);  // to its own account: an entry
    EXPECT_EQ(savings->storedId, byPayee[L"To savings"].transferAccountId);
    EXPECT_EQ(savings->objectId, byPayee[L"To savings"].transferAccountObjectId);
    EXPECT_EQ(checking->storedId, byPayee[L"From checking"].transferAccountId);
    EXPECT_EQ(Hours(2004, 2, 3), byPayee[L"To savings"].date);
    // This relies on the staged order, not on the payee map.
    EXPECT_EQ(Category(L"Salary")->storedId, rows[3].categoryId);
}

TEST_F(QifReaderTest, TextIsReadInEachEncodingAndLineEnd) {
    struct Case {
        const char* what;
        std::string bytes;
        const wchar_t* payee;
        int notUtf8Line;  // read as Windows-1252 for it
    };
    const std::string lf = "!Type:Cash\nD5/1'3\nT-4.50\nP%\n^\n";
    // The first '%' is replaced with the payee bytes before every '\n' is swapped for eol. Line
    // breaks inside the payee, such as the CRs in the last case, are therefore left as they are.
    auto with = [](std::string text, const std::string& payee, const std::string& eol) {
        text.replace(text.find('%'), 1, payee);
        std::string out;
        for (char c : text) out += c == '\n' ? eol : std::string(1, c);
        return out;
    };
    // This is UTF-16 little-endian built by hand: the mark, then the low byte and the high byte of
    // each character. It works because every character here fits in 16 bits.
    std::string utf16 = "\xFF\xFE";
    for (wchar_t c : std::wstring(L"!Type:Cash\r\nD5/1'3\r\nT-4.50\r\nP\u0420\u043e\u0433\u0430 \u20ac\r\n^\r\n")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    const Case cases[] = {
        {"Windows-1252", with(lf, "Caf\xE9 \x80", "\r\n"), L"Caf\u00e9 \u20ac", 4},
        {"UTF-8", with(lf, "Caf\xC3\xA9 \xE2\x82\xAC", "\n"), L"Caf\u00e9 \u20ac", 0},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + with(lf, "\xD0\xA0\xD0\xBE\xD0\xB3\xD0\xB0", "\r\n"),
         L"\u0420\u043e\u0433\u0430", 0},
        {"UTF-16 with mark", utf16, L"\u0420\u043e\u0433\u0430 \u20ac", 0},
        {"CR alone", with(lf, "Deli", "\r"), L"Deli", 0},
        // One byte that is no UTF-8 makes the whole file Windows-1252, the lines before it too.
        {"UTF-8 before a byte that is none", with(lf, "Caf\xC3\xA9\r\rM\xE9", "\n"), L"Caf\u00c3\u00a9", 6},
    };
    for (const Case& c : cases) {
        // Staging is cleared for each case, so each case leaves exactly its own row.
        g_QifEngine.ClearStaging();
        const QifReadResult read = Read(c.bytes);
        ASSERT_TRUE(read.Ok()) << c.what << ": " << read.Describe().GetText();
        const std::vector<TransactionRecord> rows = Staged();
        ASSERT_EQ(1u, rows.size()) << c.what;
        EXPECT_STREQ(c.payee, rows[0].payee.GetText()) << c.what;
        EXPECT_DOUBLE_EQ(-4.5, rows[0].amount) << c.what;
        EXPECT_EQ(Hours(2003, 1, 5), rows[0].date) << c.what;
        // 0 means no line needed Windows-1252.
        EXPECT_EQ(c.notUtf8Line, read.notUtf8Line) << c.what;
    }
}

TEST_F(QifReaderTest, ARefusedFileNamesItsLineAndChangesNothing) {
    // Something to keep: an account, a category and a row staged by an earlier read.
    AddAccount(L"Cash");
    // The L field names the category Kept, so this read creates it and stages one row.
    ASSERT_TRUE(Read("!Type:Bank\nD5/1'3\nT1\nLKept\n^\n").Ok());
    // Every refused read below is compared with this text, so any account, category or staged row
    // a refused read leaves behind fails the test.
    const std::wstring before = Snapshot();

    struct Case {
        const char* what;
        std::string bytes;
        QifError error;
        int line;
        // fittingOrder is 0 unless another date order would have read the date.
        DWORD fittingOrder;
    };
    const std::string newAccount = "!Account\nNNew\nTBank\n^\n!Type:Bank\n";
    const Case cases[] = {
        {"a web page", "<html>\n<body>\n", QifError::NotQif, 1, 0},
        {"binary", std::string("!Type:Bank\nD5/1'3\0T1\n^\n", 21), QifError::NotQif, 2, 0},
        {"empty", "\r\n  \r\n", QifError::NotQif, 0, 0},
        {"binary after a bad date", std::string("!Type:Bank\r\nD31/4/2003\r\r^\n\n\0", 29), QifError::NotQif, 6, 0},
        {"UTF-16 binary", std::string("\xFF\xFE!\0\n\0\r\0\0\0", 10), QifError::NotQif, 3, 0},
        {"cut short", newAccount + "D5/1'3\nT1\n^\nD6/1'3\nT2\n", QifError::CutShort, 10, 0},
        {"header in a record", newAccount + "D5/1'3\n!Type:Cash\n", QifError::HeaderInRecord, 7, 0},
        {"month first", newAccount + "D12/31/2003\nT1\n^\n", QifError::BadDate, 6, 2},
        {"no day", newAccount + "D31/4/2003\nT1\n^\n", QifError::BadDate, 6, 0},
        {"no date line", newAccount + "T1\nPX\n^\n", QifError::BadDate, 6, 0},
        {"no amount", newAccount + "D5/1'3\nTabc\n^\n", QifError::BadAmount, 7, 0},
        {"no split amount", newAccount + "D5/1'3\nT1\nSFood\n$one\n^\n", QifError::BadAmount, 9, 0},
        {"no balance", "!Account\nNNew\n$12x\n^\n", QifError::BadAmount, 3, 0},
    };
    for (const Case& c : cases) {
        const QifReadResult read = Read(c.bytes);
        EXPECT_EQ(c.error, read.error) << c.what;
        EXPECT_EQ(c.line, read.line) << c.what;
        EXPECT_EQ(c.fittingOrder, read.fittingOrder) << c.what;
        EXPECT_FALSE(read.Describe().IsEmpty());
        EXPECT_EQ(before, Snapshot()) << c.what;
    }
    const QifReadResult month = Read(newAccount + "D12/31/2003\nT1\n^\n");
    // The description quotes the line with its number and names the date order that would have
    // read it.
    EXPECT_NE(nullptr, wcsstr(month.Describe().GetText(), L"Line 6: \"D12/31/2003\""));
    EXPECT_NE(nullptr, wcsstr(month.Describe().GetText(), L"Month/Day/Year"));
    const QifReadResult nul = Read(std::string("!Type:Bank\nD5/1'3\0T1\n^\n", 21));
    EXPECT_EQ(std::wstring(L"Line 2: \"D5/1'3\u2400T1\"\nThis is not a QIF file."), nul.Describe().GetText());

    EXPECT_EQ(QifError::CannotOpen, g_QifEngine.ReadFile(DevicePath(L"missing.qif").c_str(), kQifStaged, true).error);
    Put(L"large.qif", "!Type:Bank\n");
    // The file is padded one byte past kQifMaxFileSize, so it is refused for its size.
    std::filesystem::resize_file(HostPath(L"large.qif"), kQifMaxFileSize + 1);
    EXPECT_EQ(QifError::TooLarge, g_QifEngine.ReadFile(DevicePath(L"large.qif").c_str(), kQifStaged, true).error);
    // Neither the missing nor the oversized file changes anything.
    EXPECT_EQ(before, Snapshot());
}

// A read whose commit fails on a full disk keeps nothing of what it created and says so.
TEST_F(QifReaderTest, AReadTheFullDiskCannotTakeStoresNothing) {
    AddAccount(L"Cash");
    const std::wstring before = Snapshot();
    // The full disk is turned off again before the checks, so that Reload can read the store.
    platform::test::SetStoreDiskFull(true);
    const QifReadResult read = Read(qif_fixtures::kWholeFile);
    platform::test::SetStoreDiskFull(false);
    EXPECT_EQ(QifError::WriteFailed, read.error);
    EXPECT_EQ(before, Snapshot());
    // Reload reads back from the store, so the second comparison also covers what was persisted,
    // not only memory.
    g_DataManager.Reload(true, false);
    EXPECT_EQ(before, Snapshot());
}

TEST_F(QifReaderTest, AFailedWriteTakesBackWhatTheReadCreated) {
    AddAccount(L"Cash");
    const std::wstring before = Snapshot();
    // The first new account is written, the second is refused.
    RefuseInsertsAfter(1);
    const QifReadResult read = Read(qif_fixtures::kWholeFile);
    // RefuseWrites(false) ends the refusal set up by RefuseInsertsAfter.
    RefuseWrites(false);
    EXPECT_EQ(QifError::WriteFailed, read.error);
    EXPECT_EQ(before, Snapshot());
    g_DataManager.Reload(true, false);
    EXPECT_EQ(before, Snapshot());  // nothing left in the databases either
}

TEST_F(QifReaderTest, ASecondReadStagesAfterTheHighestRowAndCreatesNothingTwice) {
    SetDateOrder(2);
    ASSERT_TRUE(Read(qif_fixtures::kSingleAccount).Ok());
    // Deleting the row with objectId 2 leaves 1, 3 and 4.
    ASSERT_TRUE(g_QifEngine.DeleteStagedRow(Staged()[1].objectId));
    const QifReadResult again = Read(qif_fixtures::kSingleAccount);
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(0, again.categoriesCreated);
    std::vector<CEOID> ids;
    for (const TransactionRecord& r : Staged()) ids.push_back(r.objectId);
    std::sort(ids.begin(), ids.end());
    // The second read numbers its four rows from 5 to 8, after the highest remaining row 4, so the
    // freed 2 is never reused.
    EXPECT_EQ((std::vector<CEOID>{1, 3, 4, 5, 6, 7, 8}), ids);
    SplitTable splits;
    // Row 8 is the second read's copy of the split row, and it gets its own three splits.
    g_QifEngine.CollectStagedSplits(8, splits);
    EXPECT_EQ(3, splits.GetCount());
}

TEST_F(QifReaderTest, EveryCutOfAFileIsReadOrRefusedWithAReason) {
    // A file cut anywhere, as a copy broken off or a damaged download gives it: each cut is read
    // or refused with its reason, and no memorized entry ever becomes a transaction.
    const std::string& whole = qif_fixtures::kWholeFile;
    // Every prefix is read, from one byte up to the whole file.
    for (size_t cut = 1; cut <= whole.size(); ++cut) {
        g_QifEngine.ClearStaging();
        const QifReadResult read = Read(whole.substr(0, cut));
        if (!read.Ok()) {
            // Any other error, such as WriteFailed or HeaderInRecord, fails at this cut.
            EXPECT_TRUE(read.error == QifError::CutShort || read.error == QifError::NotQif ||
                        read.error == QifError::BadDate || read.error == QifError::BadAmount)
                << cut;
            EXPECT_FALSE(read.Describe().IsEmpty());
            // Staging was cleared before the read, so a refused cut must stage nothing at all.
            EXPECT_TRUE(Staged().empty()) << cut;
        }
        // This is checked at every cut, whether the cut is read or refused.
        for (const TransactionRecord& row : Staged()) EXPECT_FALSE(row.payee.IsEqual(L"Streaming")) << cut;
    }
}

}  // namespace
