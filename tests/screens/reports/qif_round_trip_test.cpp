// What the program writes into a QIF file comes back as it was: the data exported with the QIF
// export screen (Export All, Save) and read with the QIF import screen into a fresh location
// (Open, wallet and currency chosen, Select All) gives the same accounts, balances,
// categories, payees and memos, with awkward texts.
#include "lists_fixture.h"
#include "picker_taps.h"

#include <screens/reports/QifImportOptionsForm.h>
#include <screens/reports/QifImportScreen.h>

#include <app/ScreenIds.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <platform/commdlg.h>
#include <platform/dialog.h>
#include <platform/host.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

using lists_test::ListsTest;

class QifRoundTripTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        // Nothing chosen on a QIF screen yet in this run (the display state outlives a test).
        g_DisplayState.SetQifAccountId(0);
        g_DisplayState.SetQifImportWalletId(0);
        g_DisplayState.SetQifImportCurrencyId(0);
    }

    static std::filesystem::path Document(const char* name) { return platform::DeviceFolder() / "My Documents" / name; }

    // Export QIF from the program menu, Export All under Actions, Save as "All.QIF": the bytes
    // of the file written.
    static std::string ExportAll() {
        Command(32775);
        platform::test::AnswerPopupMenu(6);
        TapText(L"Actions");
        platform::test::AnswerDialog({{{platform::kFileNameField, L"All.QIF"}}, IDOK});
        Command(32837);
        std::stringstream bytes;
        bytes << std::ifstream(Document("All.QIF"), std::ios::binary).rdbuf();
        return bytes.str();
    }

    // The program started afresh on a device of its own, where Import QIF opens the bytes as
    // "In.QIF" and every row is accepted into its account with the default wallet and USD.
    void ImportIntoAFreshLocation(const std::string& bytes) {
        TearDown();
        SetUp();
        std::ofstream(Document("In.QIF"), std::ios::binary) << bytes;
        Command(32774);
        ASSERT_EQ(CurrentScreen(), kQifImportScreen);
        auto& screen = *ScreenOf<QifImportScreen>(kQifImportScreen);
        platform::test::AnswerDialog({{{platform::kFileNameField, L"In.QIF"}}, IDOK});
        Answer(IDOK);  // what was read
        Command(32852);  // Open
        TapMiddleOf(*screen.Form()->GetChild(QifImportOptionsForm::kWalletArrow));
        TapPickerRowWhenShown(kWalletPickerScreen, L"Default");
        platform::test::PumpUntilIdle();
        TapMiddleOf(*screen.Form()->GetChild(QifImportOptionsForm::kCurrencyValue));
        TapPickerRowWhenShown(kCurrencyPickerScreen, L"USD");
        platform::test::PumpUntilIdle();
        Answer(IDNO);  // the register is not cleared
        Answer(IDOK);  // the note on sides of transfers left alone, when there are such
        Answer(IDOK);  // all accepted
        Command(32854);  // Select All
        platform::test::ClearAnswers();
        ASSERT_EQ(g_DataManager.importRows.CountLive(), 0) << MessageTexts().back();
    }

    // The sum of the amounts the register of the account of that name shows.
    static double Balance(const wchar_t* account) {
        const AccountRecord* found = g_DataManager.accounts.FindByName(account);
        double sum = 0.0;
        for (const TransactionRecord& t : Stored())
            if (found && t.accountObjectId == found->objectId) sum += t.AccountAmount();
        return sum;
    }
};

// Every text is typed in the one multi-line editor, where Return makes a line break: written as
// a blank, the text after it cannot stand in the file as a field of its own.
TEST_F(QifRoundTripTest, ALineBreakInAnyTextIsWrittenAsABlank) {
    const AccountRecord account = AddAccount(L"Day\r\nto day");
    const CategoryRecord food = AddCategory(L"Food\nT5");
    TransactionRecord lunch = Transaction(account, -45.0, Hours(2026, 12, 1), &food);
    lunch.memo = L"Lunch\r\nT999";
    lunch.payee = L"Ann\r^";
    lunch.number = L"12\r\nD1/1'99";
    Add(lunch);
    g_DataManager.Reload(true, false);  // as the next start reads it
    const std::string file = ExportAll();
    EXPECT_NE(file.find("\r\nMLunch T999\r\n"), std::string::npos) << file;

    ImportIntoAFreshLocation(file);
    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    const TransactionRecord& back = stored[0];
    EXPECT_EQ(back.amount, -45.0);
    EXPECT_EQ(std::wstring(back.memo.GetText()), L"Lunch T999");
    EXPECT_EQ(std::wstring(back.payee.GetText()), L"Ann ^");
    EXPECT_EQ(std::wstring(back.number.GetText()), L"12 D1/1'99");
    EXPECT_EQ(std::wstring(g_DataManager.accounts.FindById(back.accountObjectId)->name), L"Day to day");
    EXPECT_EQ(std::wstring(g_DataManager.categories.FindById(back.categoryObjectId)->fullName.GetText()), L"Food T5");
}

// A plain file has no currency: each account's section is written in the account's currency,
// split rows included, so that it adds up to the account's balance wherever it is read.
TEST_F(QifRoundTripTest, EachAccountIsWrittenInItsOwnCurrency) {
    const AccountRecord checking = AddAccount(L"Checking");
    const AccountRecord euro = AddAccount(L"Euro", L"Bank", Eur());
    const CategoryRecord food = AddCategory(L"Food");
    const CategoryRecord fuel = AddCategory(L"Fuel");
    // 700 USD given, 680 EUR received.
    TransactionRecord transfer = Transfer(checking, euro, -700.0, Hours(2026, 12, 1));
    transfer.rate = 680.0 / 700.0;
    Add(transfer, true);
    // Paid in USD from the EUR account: 10 USD are 9.70 EUR.
    TransactionRecord dinner = Transaction(euro, -10.0, Hours(2026, 12, 2), &food);
    dinner.currencyId = dinner.transferCurrencyId = Usd();
    dinner.rate = 0.97;
    Add(dinner);
    // Split in USD at 0.5: each row is half a cent in EUR, the two together 1.01 EUR.
    TransactionRecord shop = Transaction(euro, -2.02, Hours(2026, 12, 3));
    shop.currencyId = shop.transferCurrencyId = Usd();
    shop.rate = 0.5;
    shop.hasSplits = 2;
    shop = Add(shop);
    SplitTable rows;
    FillSplits(rows, shop.storedId, {{food.storedId, -1.01}, {fuel.storedId, -1.01}});
    ASSERT_TRUE(g_DataManager.ReplaceSplits(rows, true));
    g_DataManager.Reload(true, true);
    ASSERT_NEAR(g_DataManager.accounts.FindById(euro.objectId)->sumAll, 669.29, 0.001);

    const std::string file = ExportAll();
    const std::string euroSection = file.substr(file.find("!Account\r\nNEuro"));
    for (const char* line : {"\r\nT680.00\r\n", "\r\nT-9.70\r\n", "\r\nT-1.01\r\n", "\r\n$-0.51\r\n", "\r\n$-0.50\r\n"})
        EXPECT_NE(euroSection.find(line), std::string::npos) << line << file;
    EXPECT_NE(file.find("\r\nT-700.00\r\n"), std::string::npos) << file;

    ImportIntoAFreshLocation(file);
    EXPECT_NEAR(Balance(L"Checking"), -700.0, 0.001);
    EXPECT_NEAR(Balance(L"Euro"), 669.29, 0.001);
    for (const TransactionRecord& t : Stored()) {
        SplitTable back;
        g_DataManager.allSplits.CollectForTransaction(t.storedId, back);
        EXPECT_EQ(back.GetCount(), t.amount == -1.01 ? 2 : 0) << "no row without category is made of what rows leave";
    }
}

// Texts a file must carry as they are: Windows-1252 whose bytes also form UTF-8, or characters
// beyond 8 bits; with a line break before a field letter.
struct AwkwardTexts {
    const char* what;
    const wchar_t* account;
    const wchar_t* category;
    const wchar_t* payee;
    const wchar_t* memo;
};

void PrintTo(const AwkwardTexts& texts, std::ostream* out) { *out << texts.what; }

class QifRoundTripOfEveryEntry : public QifRoundTripTest, public ::testing::WithParamInterface<AwkwardTexts> {
protected:
    // Income, expense, transfers within one currency and between two, split rows, and entries
    // in another currency than their account's, plain and split, named with the texts.
    void AddEveryKindOfEntry() {
        const AwkwardTexts& texts = GetParam();
        const AccountRecord checking = AddAccount(texts.account);
        const AccountRecord house = AddAccount(L"House", L"Oth A");
        const AccountRecord euro = AddAccount(L"Euro", L"CCard", Eur());
        const CategoryRecord pay = AddCategory(L"Pay", kIncomeKind);
        const CategoryRecord food = AddCategory(L"Food");
        const CategoryRecord awkward = AddCategory((L"Food:" + std::wstring(texts.category)).c_str());
        const auto entry = [&](const AccountRecord& account, double amount, int day, const CategoryRecord* category,
                               WORD state = kStatePending) {
            TransactionRecord t = Transaction(account, amount, day ? Hours(2026, 11, day) : Hours(1999, 12, 31), category);
            t.state = state;
            t.payee = texts.payee;
            t.memo = texts.memo;
            return t;
        };
        const auto inUsd = [&](TransactionRecord t, double rate) {
            t.currencyId = t.transferCurrencyId = Usd();
            t.rate = rate;
            return t;
        };
        const auto split = [&](TransactionRecord t, std::initializer_list<SplitPart> parts) {
            t.hasSplits = static_cast<DWORD>(parts.size());
            t = Add(t);
            SplitTable rows;
            FillSplits(rows, t.storedId, parts);
            EXPECT_TRUE(g_DataManager.ReplaceSplits(rows, true));
        };
        Add(entry(checking, 2500.0, 0, &pay, kStateCleared));
        TransactionRecord expense = entry(checking, -45.0, 1, &awkward, kStateReconciled);
        expense.number = L"101\r\nN7";
        Add(expense);
        Add(Transfer(checking, house, -300.0, Hours(2026, 11, 2)), true);
        TransactionRecord across = Transfer(checking, euro, -700.0, Hours(2026, 11, 3));
        across.payee = texts.payee;
        across.rate = 0.97;  // four decimals: the extended form keeps four
        Add(across, true);
        split(entry(checking, -60.0, 4, nullptr), {{food.storedId, -45.5}, {awkward.storedId, -14.5}});
        Add(inUsd(entry(euro, -10.0, 5, &food), 0.97));
        split(inUsd(entry(euro, -14.4, 6, nullptr), 0.5), {{food.storedId, -10.0}, {awkward.storedId, -4.4}});
        g_DataManager.Reload(true, true);
    }

    // A text as a file gives it back: a line break is a blank.
    static std::wstring OneLine(const wchar_t* text) {
        std::wstring out;
        for (const wchar_t* p = text; *p; ++p) {
            if (*p == L'\r' && p[1] == L'\n') ++p;
            out += *p == L'\r' || *p == L'\n' ? L' ' : *p;
        }
        return out;
    }
    static long long Cents(double amount) { return std::llround(amount * 100.0); }
    static std::wstring Code(DWORD currencyId) {
        const CurrencyRecord* currency = g_DataManager.currencies.FindByStoredId(currencyId);
        return currency ? currency->code.GetText() : L"-";
    }

    // The accounts (name, type, balance) with their transactions (date, amount and split rows
    // as the register shows them, payee, number, memo, state, category or transfer account),
    // the categories with their kinds and the payees, each in name order. `withCurrencies`
    // adds each account's currency and each transaction's own amount, currencies and rate.
    static std::wstring Described(bool withCurrencies) {
        DataManager& m = g_DataManager;
        std::map<CEOID, std::vector<std::wstring>> entries;
        std::map<CEOID, double> balances;
        for (const TransactionRecord& t : Stored()) {
            std::wostringstream line;
            line << t.date << L' ' << Cents(t.AccountAmount()) << L' ' << OneLine(t.payee.GetText()) << L'|'
                 << OneLine(t.number.GetText()) << L'|' << OneLine(t.memo.GetText()) << L'|' << static_cast<wchar_t>(t.state)
                 << L'|';
            if (const AccountRecord* to = t.IsTransfer() ? m.accounts.FindById(t.transferAccountObjectId) : nullptr)
                line << L'[' << OneLine(to->name) << L']';
            else if (const CategoryRecord* category = m.categories.FindById(t.categoryObjectId))
                line << OneLine(category->fullName.GetText());
            m.allSplits.ForEachRowOf(t.storedId, [&](const SplitRecord& row) {
                const CategoryRecord* category = m.categories.FindByStoredId(row.categoryId);
                line << L" {" << (category ? OneLine(category->fullName.GetText()) : L"-") << L' '
                     << Cents(row.amount * t.rate) << L'}';
            });
            if (withCurrencies)
                line << L" own " << Cents(t.amount) << L' ' << Code(t.currencyId) << L'>' << Code(t.transferCurrencyId)
                     << L" at " << std::llround(t.rate * 10000.0);
            entries[t.accountObjectId].push_back(line.str());
            balances[t.accountObjectId] += t.AccountAmount();
        }
        std::set<std::wstring> accounts, categories, payees;
        for (int i = 0; i < m.accounts.GetCount(false); ++i) {
            const AccountRecord& a = *m.accounts.GetAtStorage(i, false);
            std::wostringstream text;
            text << OneLine(a.name) << L' ' << a.type << L' ' << (withCurrencies ? Code(a.currencyId) : L"")
                 << L" balance " << Cents(balances[a.objectId]) << L'\n';
            std::vector<std::wstring>& lines = entries[a.objectId];
            std::sort(lines.begin(), lines.end());
            for (const std::wstring& line : lines) text << L"  " << line << L'\n';
            accounts.insert(text.str());
        }
        for (int i = 0; i < m.categories.GetCount(); ++i) {
            const CategoryRecord& c = *m.categories.GetAtStorage(i);
            categories.insert(OneLine(c.fullName.GetText()) + (c.IsIncome() ? L" I" : L" E"));
        }
        for (int i = 0; i < m.payees.GetCount(); ++i) payees.insert(OneLine(m.payees.GetAt(i)->name));
        std::wostringstream out;
        for (const std::set<std::wstring>* part : {&accounts, &categories, &payees})
            for (const std::wstring& text : *part) out << text << L'\n';
        return out.str();
    }
};

TEST_P(QifRoundTripOfEveryEntry, ThroughTheExportAndImportScreens) {
    AddEveryKindOfEntry();
    const std::wstring expected = Described(false);
    ImportIntoAFreshLocation(ExportAll());
    EXPECT_EQ(Described(false), expected);
}

// The extended form, which no screen asks for, carries each entry's own currency and rate, and
// the wallets and currencies: read into an empty location, everything comes back as it was.
TEST_P(QifRoundTripOfEveryEntry, ThroughAnExtendedFile) {
    AddEveryKindOfEntry();
    WalletRecord travel;
    travel.name = L"Travel\r\n2Cash";
    ASSERT_TRUE(g_DataManager.AddWallet(travel, true, true));
    const std::wstring expected = Described(true);
    const std::wstring path = L"\\My Documents\\All.QIF";
    ASSERT_TRUE(g_QifEngine.WriteFile(path.c_str(), kAllAccountsId, kQifExportAll, true).Ok());
    std::stringstream file;
    file << std::ifstream(Document("All.QIF"), std::ios::binary).rdbuf();

    TearDown();
    SetUp();
    // No default currency or wallet: the file's keep their stored ids.
    g_DataManager.EmptyAllDatabases();
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, false);
    std::ofstream(Document("All.QIF"), std::ios::binary) << file.str();
    const QifReadResult read = g_QifEngine.ReadFile(path.c_str(), kQifImported, true, true);
    ASSERT_TRUE(read.Ok()) << read.Describe().GetText();
    g_DataManager.Reload(true, false);
    EXPECT_EQ(Described(true), expected);
    bool walletBack = false;
    for (int i = 0; i < g_DataManager.wallets.GetCount(); ++i)
        walletBack = walletBack || g_DataManager.wallets.GetAt(i, false)->name.IsEqual(L"Travel 2Cash");
    EXPECT_TRUE(walletBack);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QifRoundTripOfEveryEntry,
    ::testing::Values(AwkwardTexts{"Windows-1252 that reads as UTF-8", L"Stra\u00df\u2013Nord", L"JOS\u00c9\u2019S",
                                   L"JOS\u00c9\u2019S PIZZA", L"\u00c2\u00a0Lunch\r\nT999"},
                      AwkwardTexts{"characters beyond 8 bits", L"\u0421\u0431\u0435\u0440 \u20ac", L"\u98df\u54c1",
                                   L"M\u00fcller \u20ac", L"Fr\u00fchst\u00fcck\rN7"}));

}  // namespace
