// Writing QIF files: the text of one account and of all accounts, the encodings, the stamps
// of "Modified Only", a failed write, and round trips through a fresh location.
#include "screens/reports/qif_test.h"

#include <foundation/StringUtils.h>

#include <platform/host.h>
#include <platform/test/locale.h>

#include <filesystem>
#include <cmath>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using QifWriterTest = QifTest;

// The record comes back with the ids the add gave it, which Change and the split rows rely on.
CategoryRecord AddCategory(const wchar_t* name, WORD kind) {
    CategoryRecord c;
    c.fullName = name;
    c.kind = kind;
    EXPECT_TRUE(g_DataManager.AddCategory(c, false, true));
    g_DataManager.categories.Sort();
    return c;
}

// Rewrites a stored transaction with some fields changed.
void Change(const TransactionRecord& t, const wchar_t* payee, const wchar_t* number, WORD state,
            const CategoryRecord* category, const wchar_t* memo = L"") {
    // The change starts from the table's current copy rather than the passed record, so fields set
    // by the add or by an earlier Change stay. A null category keeps the category it had.
    TransactionRecord changed = *g_DataManager.transactions.FindById(t.objectId);
    changed.payee = payee;
    changed.number = number;
    changed.memo = memo;
    changed.state = state;
    if (category) {
        changed.categoryId = category->storedId;
        changed.categoryObjectId = category->objectId;
    }
    // Both the store and the loaded table get the change, so no Reload is needed before writing.
    ASSERT_TRUE(g_DataManager.UpdateTransactionRecord(changed));
    g_DataManager.transactions.Update(changed, true);
}

TEST_F(QifWriterTest, OneAccountGivesItsHeaderAndSelectedTransactionsOnly) {
    // Date order 2 puts the month first, so 6 Jan 2003 comes out as D1/6'3. Without the setting,
    // other tests get D5/1'3 for 5 Jan 2003. Number form 1 writes a point before the cents.
    SetDateOrder(2);
    SetNumberForm(1);
    const AccountRecord checking = AddAccount(L"Checking");
    const AccountRecord savings = AddAccount(L"Savings");
    const CategoryRecord food = AddCategory(L"Food:Groceries", kExpenseKind);
    const TransactionRecord shop = AddTransaction(checking, 12.5, Hours(2003, 1, 5));
    Change(shop, L"Deli", L"101", kStateCleared, &food, L"Lunch");
    AddTransaction(checking, -50.0, Hours(2003, 1, 6), kQifChanged, &savings);
    AddTransaction(checking, -7.0, Hours(2003, 1, 7), 0);  // flags 0: never written
    AddTransaction(checking, -9.0, Hours(2003, 1, 8), kQifImported);  // not changed here

    // Modified Only takes the created and the changed entries and leaves out the flags-0 and
    // imported ones, so two are written. The 6 Jan transfer comes before the 5 Jan purchase, so
    // rows go newest first, and the cleared state shows as C*.
    const QifWriteResult result = g_QifEngine.WriteFile(DevicePath(L"out.qif").c_str(), checking.objectId,
                                                        kQifModifiedOnly);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(2, result.written);
    EXPECT_FALSE(result.utf8);
    EXPECT_EQ("!Type:Bank\r\n"
              "D1/6'3\r\nT-50.00\r\n0-50.00\r\nL[Savings]\r\n^\r\n"
              "D1/5'3\r\nT12.50\r\n012.50\r\nPDeli\r\nMLunch\r\nLFood:Groceries\r\nC*\r\nN101\r\n^\r\n",
              Bytes(L"out.qif"));

    // An account without selected transactions gives an empty file.
    ASSERT_TRUE(g_QifEngine.WriteFile(DevicePath(L"none.qif").c_str(), savings.objectId, kQifImported).Ok());
    // When nothing is selected, not even the !Type header is written.
    EXPECT_EQ("", Bytes(L"none.qif"));
}

TEST_F(QifWriterTest, AllAccountsListCategoriesAndAccountsAndEachAccountsSection) {
    SetNumberForm(1);
    const AccountRecord house = AddAccount(L"House", L"Asset");
    const AccountRecord funds = AddAccount(L"Funds", L"Port");
    AddAccount(L"Empty", L"Bank");
    AddCategory(L"Salary", kIncomeKind);
    AddTransaction(house, 1000.0, Hours(2003, 1, 5));
    AddTransaction(funds, 20.0, Hours(2003, 1, 5));
    ASSERT_TRUE(g_QifEngine.WriteFile(DevicePath(L"all.qif").c_str(), kAllAccountsId, kQifExportAll).Ok());
    const std::string text = Bytes(L"all.qif");
    EXPECT_EQ(0u, text.find("!Type:Cat\r\nNSalary\r\nI\r\n^\r\n"));
    EXPECT_NE(std::string::npos, text.find("!Option:AutoSwitch\r\n!Account\r\nNHouse\r\nTAsset\r\n^\r\nNFunds\r\nTPort\r\n"
                                           "^\r\nNEmpty\r\nTBank\r\n^\r\n!Clear:AutoSwitch\r\n"));
    EXPECT_NE(std::string::npos, text.find("!Account\r\nNHouse\r\nTAsset\r\n^\r\n!Type:Oth A\r\nD5/1'3\r\nT1000.00\r\n"));
    EXPECT_NE(std::string::npos, text.find("!Account\r\nNFunds\r\nTPort\r\n^\r\n!Type:Invst\r\nD5/1'3\r\nT20.00\r\n"));
    // Empty has no transactions, so no !Type line follows its !Account block. This text also
    // matches the tail of the account list.
    EXPECT_NE(std::string::npos, text.find("!Account\r\nNEmpty\r\nTBank\r\n^\r\n!Clear:AutoSwitch\r\n"));
    EXPECT_EQ(text.find("!Option:AutoSwitch"), text.rfind("!Option:AutoSwitch"));
    // "!Clear:AutoSwitch" plus CRLF is 19 bytes. Its last occurrence ending the file shows a
    // second marker closing the file after the last section, while the option opens only once.
    EXPECT_EQ(text.size() - 19, text.rfind("!Clear:AutoSwitch\r\n"));
}

// The masks choose; writing changes no flag, so every export takes the same transactions again.
TEST_F(QifWriterTest, ModifiedOnlyTakesWhatWasMadeOnTheHandheldAndNoFlagChanges) {
    const AccountRecord checking = AddAccount(L"Checking");
    const TransactionRecord created = AddTransaction(checking, -1.0, Hours(2003, 1, 5), kQifCreated);
    const TransactionRecord imported = AddTransaction(checking, -2.0, Hours(2003, 1, 6), kQifImported);
    // As exports of earlier versions left it: stamped exported, 8 and 32 cleared.
    const TransactionRecord stamped = AddTransaction(checking, -4.0, Hours(2003, 1, 7), kQifExported);
    const std::wstring path = DevicePath(L"out.qif");
    // Only the created entry is taken. The count stays 1 on the second run because writing stamps
    // nothing, and Export All then takes all three.
    EXPECT_EQ(1, g_QifEngine.WriteFile(path.c_str(), checking.objectId, kQifModifiedOnly).written);
    EXPECT_EQ(1, g_QifEngine.WriteFile(path.c_str(), checking.objectId, kQifModifiedOnly).written);
    EXPECT_EQ(3, g_QifEngine.WriteFile(path.c_str(), checking.objectId, kQifExportAll).written);
    // Reloading reads the flags back from the store, not from the loaded table.
    g_DataManager.Reload(true, false);
    EXPECT_EQ(kQifCreated, g_DataManager.transactions.FindById(created.objectId)->flags);
    EXPECT_EQ(kQifImported, g_DataManager.transactions.FindById(imported.objectId)->flags);
    EXPECT_EQ(kQifExported, g_DataManager.transactions.FindById(stamped.objectId)->flags);
}

TEST_F(QifWriterTest, TextWithoutAWindows1252ByteMakesTheFileUtf8WithAMark) {
    const AccountRecord cafe = AddAccount(L"Caf\u00e9 \u20ac");
    AddTransaction(cafe, -1.0, Hours(2003, 1, 5));
    QifWriteResult result = g_QifEngine.WriteFile(DevicePath(L"1252.qif").c_str(), cafe.objectId, kQifExportAll);
    EXPECT_FALSE(result.utf8);
    // é and € both have Windows-1252 bytes, so no mark is written. A one-account file carries no
    // account name; the name shows only in the all-accounts list, as E9 and 80.
    EXPECT_EQ("!Type:Bank\r\nD5/1'3\r\nT-1.00\r\n0-1.00\r\n^\r\n", Bytes(L"1252.qif"));
    ASSERT_TRUE(g_QifEngine.WriteFile(DevicePath(L"1252.qif").c_str(), kAllAccountsId, kQifExportAll).Ok());
    EXPECT_NE(std::string::npos, Bytes(L"1252.qif").find("NCaf\xE9 \x80\r\n"));

    // Cyrillic has no Windows-1252 byte, so the whole file turns UTF-8, the earlier name included.
    // The mark comes straight before the account list because no category exists here.
    AddAccount(L"\u0420\u043e\u0433\u0430");
    result = g_QifEngine.WriteFile(DevicePath(L"utf8.qif").c_str(), kAllAccountsId, kQifExportAll);
    EXPECT_TRUE(result.utf8);
    const std::string bytes = Bytes(L"utf8.qif");
    EXPECT_EQ(0u, bytes.find("\xEF\xBB\xBF!Option:AutoSwitch"));
    EXPECT_NE(std::string::npos, bytes.find("NCaf\xC3\xA9 \xE2\x82\xAC\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("N\xD0\xA0\xD0\xBE\xD0\xB3\xD0\xB0\r\n"));
}

// A file without mark reads as UTF-8 when all of it is: Windows-1252 bytes that happen to be
// UTF-8 are written as UTF-8 with its mark, so that every text reads back as it was.
TEST_F(QifWriterTest, Windows1252BytesThatWouldReadAsUtf8AreWrittenAsUtf8) {
    const struct {
        const wchar_t* payee;
        const wchar_t* memo;
        bool utf8;
        const char* payeeBytes;
    } cases[] = {
        {L"JOS\u00c9\u2019S PIZZA", L"", true, "PJOS\xC3\x89\xE2\x80\x99S PIZZA\r\n"},  // C9 92 is UTF-8
        {L"Stra\u00df\u2013Nord", L"", true, "PStra\xC3\x9F\xE2\x80\x93Nord\r\n"},       // DF 96 is UTF-8
        {L"\u00c2\u00a0x", L"", true, "P\xC3\x82\xC2\xA0x\r\n"},                          // C2 A0 is UTF-8
        // One text whose bytes are no UTF-8 makes the whole file read as Windows-1252.
        {L"JOS\u00c9\u2019S PIZZA", L"Caf\u00e9", false, "PJOS\xC9\x92S PIZZA\r\n"},
    };
    // Each case runs on a device of its own, so the file holds one account and one transaction,
    // and Staged finds exactly one row.
    for (const auto& c : cases) {
        SetUp();
        const AccountRecord account = AddAccount(L"Checking");
        const TransactionRecord t = AddTransaction(account, -8.5, Hours(2003, 1, 5));
        Change(t, c.payee, L"", kStatePending, nullptr, c.memo);
        const QifWriteResult result = g_QifEngine.WriteFile(DevicePath(L"out.qif").c_str(), kAllAccountsId, kQifExportAll);
        ASSERT_TRUE(result.Ok());
        EXPECT_EQ(c.utf8, result.utf8);
        const std::string file = Bytes(L"out.qif");
        // The file starts with the three-byte mark exactly when result.utf8 says UTF-8.
        EXPECT_EQ(c.utf8, file.rfind("\xEF\xBB\xBF", 0) == 0);
        EXPECT_NE(std::string::npos, file.find(c.payeeBytes));
        // Read back, the written bytes must stage the texts unchanged, whichever encoding was
        // chosen.
        ASSERT_TRUE(Read(file).Ok());
        ASSERT_EQ(1u, Staged().size());
        EXPECT_EQ(std::wstring(c.payee), Staged()[0].payee.GetText());
        EXPECT_EQ(std::wstring(c.memo), Staged()[0].memo.GetText());
        TearDown();
    }
}

TEST_F(QifWriterTest, ALateCharacterWithoutAWindows1252ByteMakesALargeFileUtf8Whole) {
    // Far more Windows-1252 text than the writer holds at a time comes before the first
    // character that has no byte there: none of it may stay in Windows-1252, nor be left twice.
    const AccountRecord cafe = AddAccount(L"Cafe");
    // The 2003 entry carries the long memo and is written first, newest first, so 400000 é come
    // before the Cyrillic memo of the 2002 entry.
    const TransactionRecord first = AddTransaction(cafe, -1.0, Hours(2003, 1, 5));
    const TransactionRecord last = AddTransaction(cafe, 2.0, Hours(2002, 1, 5));
    const std::wstring memo(400000, L'\u00e9');
    // State 0 and an empty payee and number leave out the C, P and N lines, so the expected text
    // has only D, T, 0 and M lines.
    Change(first, L"", L"", 0, nullptr, memo.c_str());
    Change(last, L"", L"", 0, nullptr, L"\u0420\u043e\u0433\u0430");
    const QifWriteResult result = g_QifEngine.WriteFile(DevicePath(L"late.qif").c_str(), cafe.objectId, kQifExportAll);
    ASSERT_TRUE(result.Ok());
    EXPECT_TRUE(result.utf8);
    std::string utf8Memo;
    // Each é is C3 A9 in UTF-8, so the memo alone is 800000 bytes. It must appear once, after a
    // single mark.
    for (size_t i = 0; i < memo.size(); ++i) utf8Memo += "\xC3\xA9";
    EXPECT_EQ("\xEF\xBB\xBF!Type:Bank\r\nD5/1'3\r\nT-1.00\r\n0-1.00\r\nM" + utf8Memo +
                  "\r\n^\r\nD5/1'2\r\nT2.00\r\n02.00\r\nM\xD0\xA0\xD0\xBE\xD0\xB3\xD0\xB0\r\n^\r\n",
              Bytes(L"late.qif"));
}

TEST_F(QifWriterTest, AFailedExportIsReportedAndLeavesTargetAndFlags) {
    const AccountRecord checking = AddAccount(L"Checking");
    const TransactionRecord t = AddTransaction(checking, -1.0, Hours(2003, 1, 5), kQifCreated);
    Put(L"old.qif", "old text");
    // The temporary file cannot be made: a folder has its name.
    fs::create_directory(HostPath(L"old.qif.tmp"));
    QifWriteResult result = g_QifEngine.WriteFile(DevicePath(L"old.qif").c_str(), checking.objectId, kQifModifiedOnly);
    EXPECT_EQ(QifError::CannotWrite, result.error);
    EXPECT_EQ("old text", Bytes(L"old.qif"));
    // A folder that does not exist fails the same way.
    result = g_QifEngine.WriteFile(L"\\No Such Folder\\x.qif", checking.objectId, kQifModifiedOnly);
    EXPECT_EQ(QifError::CannotWrite, result.error);
    // Neither failed write changed the flags.
    EXPECT_EQ(kQifCreated, g_DataManager.transactions.FindById(t.objectId)->flags);

    // A file that stands is replaced whole, and nothing is left beside it.
    fs::remove(HostPath(L"old.qif.tmp"));
    ASSERT_TRUE(g_QifEngine.WriteFile(DevicePath(L"old.qif").c_str(), checking.objectId, kQifModifiedOnly).Ok());
    // The new text starts at offset 0, so nothing of the old text is kept, and no temporary file
    // is left behind.
    EXPECT_EQ(0u, Bytes(L"old.qif").find("!Type:Bank"));
    EXPECT_FALSE(fs::exists(HostPath(L"old.qif.tmp")));
}

// Every account with its transactions as text: name, type, then per transaction date, amount,
// payee, number, memo, state, category or transfer account, and split rows.
std::wstring Described() {
    // Entries are grouped by account name rather than id, since a fresh location gives new ids.
    // Amounts are rounded to cents, so -1234.56 with floating error still reads -123456.
    DataManager& m = g_DataManager;
    std::map<std::wstring, std::vector<std::wstring>> byAccount;
    for (int i = 0; i < m.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *m.transactions.GetAt(i);
        if (t.objectId == 0) continue;
        std::wostringstream line;
        line << t.date << L' ' << static_cast<long long>(std::llround(t.amount * 100)) << L' ' << t.payee.GetText() << L'|'
             << t.number.GetText() << L'|' << t.memo.GetText() << L'|' << static_cast<wchar_t>(t.state) << L'|';
        // Only a nonzero transferAccountId marks a transfer. "linked" or "alone" shows whether a
        // partner entry came back with it.
        if (const AccountRecord* to = m.accounts.FindByStoredId(t.transferAccountId); to && t.transferAccountId)
            line << L'[' << to->name << L']' << (t.partnerId ? L"linked" : L"alone");
        else if (const CategoryRecord* c = m.categories.FindByStoredId(t.categoryId))
            line << c->fullName.GetText() << (c->IsIncome() ? L" I" : L" E");
        m.allSplits.ForEachRowOf(t.storedId, [&](const SplitRecord& row) {
            const CategoryRecord* c = m.categories.FindByStoredId(row.categoryId);
            line << L" {" << (c ? c->fullName.GetText() : L"-") << L' ' << std::llround(row.amount * 100) << L'}';
        });
        byAccount[m.accounts.FindByStoredId(t.accountId)->name].push_back(line.str());
    }
    std::wostringstream out;
    for (int i = 0; i < m.accounts.GetCount(false); ++i) {
        const AccountRecord& a = *m.accounts.GetAtStorage(i, false);
        out << a.name << L' ' << a.type << L'\n';
        std::vector<std::wstring>& lines = byAccount[a.name];
        // Lines are sorted within each account, because table order may differ after an import.
        std::sort(lines.begin(), lines.end());
        for (const std::wstring& l : lines) out << L"  " << l << L'\n';
    }
    return out.str();
}

TEST_F(QifWriterTest, AllAccountsComeBackWholeInAFreshLocation) {
    // Two locales times two number forms give four passes, each on a fresh device.
    for (const wchar_t* locale : {L"en-US", L"de-DE"}) {
        for (DWORD form = 1; form <= 2; ++form) {
            SetUp();
            // The locale is set after SetUp, which always sets en-US.
            platform::test::SetLocale(locale);
            SetNumberForm(form);
            const AccountRecord checking = AddAccount(L"Caf\u00e9 Konto");
            const AccountRecord savings = AddAccount(L"\u0421\u0431\u0435\u0440 \u20ac", L"Oth A");
            const AccountRecord card = AddAccount(L"Card", L"CCard");
            const CategoryRecord food = AddCategory(L"Food:Caf\u00e9", kExpenseKind);
            const CategoryRecord pay = AddCategory(L"Pay", kIncomeKind);
            AddCategory(L"Unused", kExpenseKind);
            // The dates in 1999 and 2051 must read back to the same hours that were written.
            const TransactionRecord a = AddTransaction(checking, -1234.56, Hours(1999, 12, 31));
            Change(a, L"M\u00fcller \u20ac", L"77", kStateReconciled, &food, L"Fr\u00fchst\u00fcck");
            const TransactionRecord b = AddTransaction(checking, 2500.0, Hours(2051, 3, 1));
            Change(b, L"Employer", L"", kStateCleared, &pay);
            AddTransaction(checking, -300.0, Hours(2026, 6, 15), kQifCreated, &savings);
            // The card entry splits into -45.50 and -14.50, which add up to its -60. The second
            // row uses the income category.
            const TransactionRecord split = AddTransaction(card, -60.0, Hours(2026, 7, 1));
            SplitTable rows;
            SplitRecord row;
            row.categoryId = food.storedId;
            row.amount = -45.5;
            rows.Add(row, false);
            row.categoryId = pay.storedId;
            row.amount = -14.5;
            rows.Add(row, false);
            rows.SetTransactionId(split.storedId);
            ASSERT_TRUE(g_DataManager.ReplaceSplits(rows, true));
            // Reloading first makes the expected text come from the store, as it will in the fresh
            // location.
            g_DataManager.Reload(true, false);
            const std::wstring expected = Described();

            ASSERT_TRUE(g_QifEngine.WriteFile(DevicePath(L"all.qif").c_str(), kAllAccountsId, kQifExportAll).Ok());
            const std::string file = Bytes(L"all.qif");
            // The location is closed before SetUp moves to a new device, so the file is read where
            // nothing exists yet.
            g_DataManager.CloseLocation();
            SetUp();
            platform::test::SetLocale(locale);
            // Locale and number form are set again so the file is read the way it was written.
            SetNumberForm(form);
            const QifReadResult read = Read(file);
            ASSERT_TRUE(read.Ok()) << read.Describe().GetText();
            // The staged rows are accepted into all accounts with the default wallet and USD, with
            // nothing cleared.
            ASSERT_TRUE(g_QifEngine.AcceptRows(kAllAccountsId, Choice(), QifClearMode::None).ok);
            g_DataManager.Reload(true, false);
            EXPECT_EQ(expected, Described()) << locale << " " << form;
            // A category that no entry uses must still come back from the category section.
            EXPECT_TRUE(g_DataManager.categories.FindByFullName(L"Unused"));
            // Each pass closes its location before the next SetUp.
            TearDown();
        }
    }
}

}  // namespace
