// Accounts: the record, the account list with its type names and sort orders, and the data
// manager's account operations on a real location.
#include "data/data_test.h"

#include <data/IconBuffer.h>

#include <foundation/StringUtils.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

using AccountTest = DataTest;

// Sorts the shared account list in place, then reads it with false so the all-accounts entry is
// left out. The list keeps this order after the call, but each call sorts again.
std::vector<std::wstring> SortedNames(int mode) {
    g_DataManager.accounts.Sort(mode);
    std::vector<std::wstring> names;
    for (int i = 0; i < g_DataManager.accounts.GetCount(false); ++i)
        names.emplace_back(g_DataManager.accounts.GetAt(i, false)->name);
    return names;
}

}  // namespace

// Sets every stored field to a value other than its default, so a field that is dropped on write
// or read shows up as a mismatch after the reload.
TEST_F(AccountTest, EveryFieldSurvivesAWriteAndAReload) {
    AccountRecord account;
    CopyTextN(account.name, 128, L"Savings", -1);
    CopyTextN(account.description, 128, L"Rainy days", -1);
    CopyTextN(account.type, 128, L"Oth A", -1);
    CopyTextN(account.phone, 30, L"555-0100", -1);
    CopyTextN(account.info, 30, L"Branch 7", -1);
    CopyTextN(account.routing, 30, L"12345678", -1);
    CopyTextN(account.address, 30, L"1 Main St", -1);
    account.balanceDate = Hours(2026, 1, 1);
    account.balance = 1234.5;
    account.creditLimit = 500.0;
    account.flags = 0x20;
    account.currencyId = Eur();
    account.walletId = DefaultWallet();
    const BYTE icon[] = {'G', 'I', 'F', 7, 0};  // an odd number of bytes
    account.iconData = DuplicateIcon(icon, sizeof icon);
    account.iconSize = sizeof icon;
    ASSERT_TRUE(g_DataManager.AddAccount(account, true, true));
    EXPECT_NE(account.objectId, 0u);
    EXPECT_NE(account.storedId, 0u);

    // After the reload the account is looked up again by objectId, so each check compares the
    // stored value with the one written.
    g_DataManager.Reload(true, false);
    AccountRecord* read = g_DataManager.accounts.FindById(account.objectId);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->storedId, account.storedId);
    EXPECT_STREQ(read->name, L"Savings");
    EXPECT_STREQ(read->description, L"Rainy days");
    EXPECT_STREQ(read->type, L"Oth A");
    EXPECT_STREQ(read->phone, L"555-0100");
    EXPECT_STREQ(read->info, L"Branch 7");
    EXPECT_STREQ(read->routing, L"12345678");
    EXPECT_STREQ(read->address, L"1 Main St");
    EXPECT_EQ(read->balanceDate, account.balanceDate);
    EXPECT_EQ(read->balance, 1234.5);
    EXPECT_EQ(read->creditLimit, 500.0) << "the credit limit is read back like the rest";
    EXPECT_EQ(read->flags, 0x20u);
    EXPECT_EQ(read->currencyId, Eur());
    EXPECT_EQ(read->walletId, DefaultWallet());
    ASSERT_EQ(read->iconSize, sizeof icon);
    // One byte past the icon's size is compared as well. The read-back buffer is expected to carry
    // a zero after the five icon bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read->iconData), sizeof icon + 1),
              std::string(reinterpret_cast<const char*>(icon), sizeof icon) + '\0');
    // Group and display names are not written. They come from the type word "Oth A", as in the
    // table of the type word test.
    EXPECT_TRUE(read->groupName.IsEqual(L"Property & Loan"));
    EXPECT_TRUE(read->displayTypeName.IsEqual(L"Property"));
}

// The name match copies the stored objectId, storedId and type back into the caller's record and
// writes nothing. The match is case-sensitive, so "cash box" becomes a second stored account.
TEST_F(AccountTest, AddingAnExistingNameHandsBackTheStoredAccount) {
    AccountRecord first = AddAccount(L"Cash box", L"Cash");
    AccountRecord again;
    CopyTextN(again.name, 128, L"Cash box", -1);
    ASSERT_TRUE(g_DataManager.AddAccount(again, true, true));
    EXPECT_EQ(again.objectId, first.objectId);
    EXPECT_EQ(again.storedId, first.storedId);
    EXPECT_STREQ(again.type, L"Cash");
    EXPECT_EQ(StoredCount(kAccountDatabase), 1);

    AccountRecord other = AddAccount(L"cash box");
    EXPECT_NE(other.objectId, first.objectId) << "names differing in case are two accounts";
    EXPECT_EQ(StoredCount(kAccountDatabase), 2);
}

// The all-accounts entry is counted and indexed only when true is passed. With one stored account,
// GetCount(true) is 2, index 0 is the entry, and GetAt(1, false) is past the end.
TEST_F(AccountTest, TheAllAccountsEntryStandsBesideTheStoredAccounts) {
    AccountRecord account = AddAccount(L"Checking");
    AccountList& list = g_DataManager.accounts;
    AccountRecord* all = list.FindById(kAllAccountsId);
    ASSERT_NE(all, nullptr);
    EXPECT_STREQ(all->name, L"<All Accounts>");
    EXPECT_TRUE(all->displayTypeName.IsEqual(L"ALL"));
    EXPECT_EQ(all->storedId, kAllAccountsId);
    // Stored id 0 also finds the entry, even though its storedId is kAllAccountsId.
    // FindIdByStoredId gives 0 for the entry instead of an objectId.
    EXPECT_EQ(list.FindByStoredId(0), all);
    EXPECT_EQ(list.GetCount(true), list.GetCount(false) + 1);
    EXPECT_EQ(list.GetAt(0, true), all);
    EXPECT_EQ(list.GetAt(1, true)->objectId, account.objectId);
    EXPECT_EQ(list.GetAt(1, false), nullptr);
    EXPECT_EQ(list.FindIdByStoredId(account.storedId), account.objectId);
    EXPECT_EQ(list.FindIdByStoredId(kAllAccountsId), 0u);
    // An account added without a currency is expected to report Usd().
    EXPECT_EQ(list.GetCurrencyOfAccount(account.objectId), Usd());
}

// Type words match exactly and by case, so "bank" and the empty word fall to Unknown.
TEST_F(AccountTest, TypeWordsNameTheirGroupsAndDisplayNames) {
    struct Case {
        const wchar_t* word;
        const wchar_t* group;
        const wchar_t* display;
    } cases[] = {
        {L"Asset", L"Banking", L"Asset"},       {L"Bank", L"Banking", L"Bank"},
        {L"Cash", L"Banking", L"Cash"},         {L"CCard", L"Liability", L"Credit Card"},
        {L"Oth L", L"Liability", L"Liability"}, {L"Oth A", L"Property & Loan", L"Property"},
        {L"Port", L"Investment", L"Portfolio"}, {L"Invst", L"Investment", L"Investment"},
        {L"bank", L"Unknown", L"Unknown"},      {L"", L"Unknown", L"Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.word);
        EXPECT_TRUE(g_DataManager.accounts.GroupForQifType(c.word).IsEqual(c.group));
        EXPECT_TRUE(g_DataManager.accounts.DisplayTypeForQifType(c.word).IsEqual(c.display));
    }
    // Type indices run from 0 ("ALL") to 9 ("Unknown"). Indices outside that range, such as 10 or
    // -1, give empty names.
    EXPECT_TRUE(AccountList::QifTypeName(0).IsEqual(L"ALL"));
    EXPECT_TRUE(AccountList::QifTypeName(9).IsEqual(L"Unknown"));
    EXPECT_TRUE(AccountList::QifTypeName(10).IsEmpty());
    EXPECT_TRUE(AccountList::GroupName(4).IsEqual(L"Liability"));
    EXPECT_TRUE(AccountList::DisplayTypeName(-1).IsEmpty());
}

TEST_F(AccountTest, SortModesOrderByNameGroupAndType) {
    AddAccount(L"b cash", L"Cash");
    AddAccount(L"Z bank", L"Bank");
    AddAccount(L"a card", L"CCard");
    AddAccount(L"c bank", L"Bank");
    AddAccount(L"d odd", L"Odd");
    using Names = std::vector<std::wstring>;
    // Mode 0 orders by name regardless of case, so "Z bank" sorts as "z" and comes last.
    EXPECT_EQ(SortedNames(0), (Names{L"a card", L"b cash", L"c bank", L"d odd", L"Z bank"}));
    // Mode 1 orders Banking, then Liability, then Unknown. Inside Banking the Bank accounts come
    // first, ordered by name regardless of case ("c bank" before "Z bank"), then the Cash account.
    EXPECT_EQ(SortedNames(1), (Names{L"c bank", L"Z bank", L"b cash", L"a card", L"d odd"}))
        << "within a group, every Bank before every Cash";
    EXPECT_EQ(SortedNames(2), (Names{L"b cash", L"c bank", L"Z bank", L"a card", L"d odd"}));
    // Mode 7 keeps the order in which the accounts were added.
    EXPECT_EQ(SortedNames(7), (Names{L"b cash", L"Z bank", L"a card", L"c bank", L"d odd"})) << "storage order";
}

// On success UpdateAccount takes the caller's icon buffer and clears iconData and iconSize in the
// record. The reload shows the four bytes were written.
TEST_F(AccountTest, UpdatingRewritesTheAccountAndTakesTheCallersIcon) {
    AccountRecord account = AddAccount(L"Checking");
    CopyTextN(account.name, 128, L"Main checking", -1);
    const BYTE icon[] = {1, 2, 3, 4};
    account.iconData = DuplicateIcon(icon, sizeof icon);
    account.iconSize = sizeof icon;
    ASSERT_TRUE(g_DataManager.UpdateAccount(account, true));
    EXPECT_EQ(account.iconSize, 0u);
    EXPECT_EQ(account.iconData, nullptr);
    g_DataManager.Reload(true, false);
    AccountRecord* read = g_DataManager.accounts.FindById(account.objectId);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->name, L"Main checking");
    EXPECT_EQ(read->iconSize, sizeof icon);
}

// Before the delete, Other holds the partner of the written transfer, kept and lonely. Deleting
// Doomed removes its own two transactions and that partner, leaving kept and lonely.
TEST_F(AccountTest, DeletingAnAccountDeletesItsTransactionsAndTheirTransferPartners) {
    AccountRecord doomed = AddAccount(L"Doomed");
    AccountRecord other = AddAccount(L"Other");
    Add(Transaction(doomed, -20, Hours(2026, 3, 1)));
    Add(Transfer(doomed, other, -50, Hours(2026, 3, 2)), true);
    TransactionRecord kept = Add(Transaction(other, 7, Hours(2026, 3, 3)));
    // A transfer from the other account whose partner was never written stays.
    TransactionRecord lonely = Add(Transfer(other, doomed, -3, Hours(2026, 3, 4)), false);

    ASSERT_TRUE(g_DataManager.DeleteAccount(doomed.objectId, true));
    EXPECT_EQ(g_DataManager.accounts.FindById(doomed.objectId), nullptr);
    EXPECT_EQ(StoredCount(kAccountDatabase), 1);
    EXPECT_EQ(StoredCount(kTransactionDatabase), 2);
    EXPECT_NE(g_DataManager.transactions.FindById(kept.objectId), nullptr);
    ASSERT_NE(g_DataManager.transactions.FindById(lonely.objectId), nullptr);
    // The lonely transfer still names the deleted account's storedId.
    EXPECT_EQ(g_DataManager.transactions.FindById(lonely.objectId)->transferAccountId, doomed.storedId);
    // Three transactions minus the removed partner gives 2.
    EXPECT_EQ(g_DataManager.accounts.FindById(other.objectId)->countAll, 2u) << "totals recomputed";
}

// The buffer is prefilled with '#' so any write past kBracketedNameLength characters would change
// its last slot.
TEST_F(AccountTest, BracketedNamesHoldTheLongestName) {
    AccountRecord account;
    std::wstring name(127, L'x');
    CopyTextN(account.name, 128, name.c_str(), -1);
    std::vector<wchar_t> buffer(kBracketedNameLength + 1, L'#');
    EXPECT_EQ(account.FormatBracketedName(buffer.data()), 128);
    EXPECT_EQ(std::wstring(buffer.data()), L"[" + name + L"]");
    EXPECT_EQ(buffer[kBracketedNameLength], L'#') << "nothing written past the 130 characters";
}

// RefuseWrites makes every storage write fail. Add, update and delete each return false and leave
// the in-memory list as it was: no objectId is assigned, the count stays 1, and the name stays
// "Kept".
TEST_F(AccountTest, AFailedWriteChangesNoTableAndIsLogged) {
    AccountRecord kept = AddAccount(L"Kept");
    RefuseWrites(true);
    AccountRecord account;
    CopyTextN(account.name, 128, L"Refused", -1);
    EXPECT_FALSE(g_DataManager.AddAccount(account, true, true));
    EXPECT_EQ(account.objectId, 0u);
    EXPECT_EQ(g_DataManager.accounts.GetCount(false), 1);
    CopyTextN(kept.name, 128, L"Renamed", -1);
    EXPECT_FALSE(g_DataManager.UpdateAccount(kept, true));
    EXPECT_STREQ(g_DataManager.accounts.FindById(kept.objectId)->name, L"Kept");
    EXPECT_FALSE(g_DataManager.DeleteAccount(kept.objectId, true));
    EXPECT_NE(g_DataManager.accounts.FindById(kept.objectId), nullptr);
    // The failed writes are expected to leave this text in the debug log.
    EXPECT_NE(DebugLogText().find("OrvikPursa21_Account"), std::string::npos);
}
