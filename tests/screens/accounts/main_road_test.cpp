// The main road on the program itself: started headless as the New menu's expense item starts
// it, a user's script types the payee, picks the account, calculates the amount, picks the
// category and saves; the stored expense is read back from the device afterwards.
#include "shell_fixture.h"

#include <foundation/CeRegKey.h>

#include <platform/host.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The device of the test, with the location closed, is the program's.
class MainRoadTest : public shell_test::ShellTest {};

TEST_F(MainRoadTest, ANewExpenseIsEnteredAndSavedInTheProgram) {
    const std::filesystem::path device = platform::DeviceFolder();  // a copy: the device moves
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, true);
    const AccountRecord checking = AddAccount(L"Checking");
    const CategoryRecord books = AddCategory(L"Books");
    {
        CeRegKey key(1);
        key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
        key.SetDword(L"FirstLaunch", 0);
    }
    g_DataManager.CloseLocation();
    // The program has the device to itself while it runs.
    platform::SetDeviceFolder(FreshFolder("elsewhere-"));

    const std::filesystem::path script = device / "main-road.script";
    std::ofstream(script) << "# the payee field is in edit mode\n"
                             "type Grocer\n"
                             "# started on all accounts: the account is picked\n"
                             "tap-text 188 0 Account:\n"
                             "tap-text Checking\n"
                             "tap-text 0.00\n"
                             "tap-text 4\n"
                             "tap-text 2\n"
                             "tap 2 300\n"
                             "# the drop arrow right of the Category field\n"
                             "tap-text 188 0 Category:\n"
                             "tap-text Books\n"
                             "tap-text Books\n"
                             "command 32837\n"
                             "# a refused save would be answered here, and the expense not stored\n"
                             "answer 1\n";
    const std::string command = "PURSA_DEVICE_ROOT='" + device.string() + "' '" PURSA_PROGRAM "' --script '" +
                                script.string() + "' cr_expense";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    platform::SetDeviceFolder(device);
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, false);
    ASSERT_EQ(g_DataManager.transactions.CountLive(), 1);
    const TransactionRecord& stored = *g_DataManager.transactions.GetAt(0);
    EXPECT_EQ(stored.amount, -42.0);
    EXPECT_EQ(stored.accountObjectId, checking.objectId);
    EXPECT_EQ(stored.categoryId, books.storedId);
    EXPECT_EQ(std::wstring(stored.payee.GetText()), L"Grocer");
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, -42.0);
}

}  // namespace
