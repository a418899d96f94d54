// Registering and unregistering the New-menu items, and what the shell then finds.
#include "new_menu_fixture.h"

#include <platform/newmenu.h>
#include <platform/utf16.h>

#include <iterator>

namespace {

const std::wstring kNewMenu = L"Software\\Microsoft\\Shell\\Extensions\\NewMenu\\";

std::wstring ClassKey(const ItemBuild& b) { return std::wstring(L"CLSID\\") + b.clsid; }

struct Expected {
    std::wstring key;
    const wchar_t* name;
    std::wstring text;
};

// Each value under HKEY_CLASSES_ROOT: a REG_SZ of that text, sized with its terminator.
void ExpectValues(const std::vector<Expected>& expected) {
    for (const auto& e : expected) {
        SCOPED_TRACE(platform::ToUtf8(e.key + L" " + (e.name ? e.name : L"@")));
        StoredValue value = ReadValue(HKEY_CLASSES_ROOT, e.key, e.name);
        EXPECT_EQ(value.type, REG_SZ);
        EXPECT_EQ(value.text, e.text);
        EXPECT_EQ(value.size, (e.text.size() + 1) * 2);
    }
}

// The build's type library and its interface, as registering the module leaves them.
void ExpectTypeLibraryRegistered(const ItemBuild& b) {
    SCOPED_TRACE(b.name);
    const std::wstring library = std::wstring(L"TypeLib\\") + b.typeLibrary + L"\\1.0";
    const std::wstring automation = std::wstring(L"Interface\\") + b.automationInterface;
    ExpectValues({
        {library, nullptr, b.libraryHelp},
        {library + L"\\0\\win32", nullptr, b.module},
        {library + L"\\FLAGS", nullptr, L"0"},
        {library + L"\\HELPDIR", nullptr, L"\\Program Files\\Orvik Pursa"},
        {automation, nullptr, b.interfaceName},
        {automation + L"\\TypeLib", nullptr, b.typeLibrary},
        {automation + L"\\TypeLib", L"Version", L"1.0"},
    });
}

// Every key and value a registered build leaves, with the texts they hold.
void ExpectRegistered(const ItemBuild& b) {
    SCOPED_TRACE(b.name);
    // The menu item: one REG_SZ value, the menu text with its terminator in UTF-16 bytes.
    StoredValue menu = ReadValue(HKEY_LOCAL_MACHINE, kNewMenu + b.clsid);
    EXPECT_EQ(menu.type, REG_SZ);
    EXPECT_EQ(menu.text, b.menuText);
    EXPECT_EQ(menu.size, b.menuTextBytes);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kNewMenu + b.clsid).c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD subKeys = 9, values = 9;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(values, 1u);

    const std::wstring classKey = ClassKey(b), progId = b.progId, independent = b.versionIndependentProgId;
    ExpectValues({
        {progId, nullptr, b.classText},
        {progId + L"\\CLSID", nullptr, b.clsid},
        {independent, nullptr, b.classText},
        {independent + L"\\CLSID", nullptr, b.clsid},
        {independent + L"\\CurVer", nullptr, progId},
        {classKey, nullptr, b.classText},
        {classKey + L"\\ProgID", nullptr, progId},
        {classKey + L"\\VersionIndependentProgID", nullptr, independent},
        {classKey + L"\\InprocServer32", nullptr, b.module},
        {classKey + L"\\InprocServer32", L"ThreadingModel", L"Both"},
        {classKey + L"\\TypeLib", nullptr, b.typeLibrary},
    });
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, classKey + L"\\Programmable"));
    ExpectTypeLibraryRegistered(b);
}

void ExpectUnregistered(const ItemBuild& b) {
    SCOPED_TRACE(b.name);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kNewMenu + b.clsid));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ClassKey(b)));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, b.progId));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, b.versionIndependentProgId));
}

std::vector<std::wstring> MenuTexts() {
    std::vector<std::wstring> texts;
    for (const auto& item : platform::NewMenuItems()) texts.push_back(item.text);
    return texts;
}

TEST_F(NewMenuTest, BothBuildsRegisterSideBySideTwiceAndUnregister) {
    // A stale subkey from an earlier registration goes: the class key is replaced whole.
    HKEY stale;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, (ClassKey(kIncomeItem) + L"\\Stale").c_str(), 0, nullptr, 0, 0,
                              nullptr, &stale, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(stale);

    for (const auto& b : kItemBuilds) {
        ItemModule module(b.module);
        EXPECT_EQ(module.Register(), S_OK);
        EXPECT_EQ(module.Register(), S_OK) << "registered twice";
    }
    for (const auto& b : kItemBuilds) ExpectRegistered(b);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ClassKey(kIncomeItem) + L"\\Stale"));

    auto items = platform::NewMenuItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, L"Orvik Pursa Income");
    EXPECT_EQ(items[0].clsid, Guid(kIncomeItem.clsid));
    EXPECT_EQ(items[1].text, L"Orvik Pursa Expense");
    EXPECT_EQ(items[1].clsid, Guid(kExpenseItem.clsid));

    EXPECT_EQ(platform::UnregisterServerModule(kIncomeItem.module), S_OK);
    ExpectUnregistered(kIncomeItem);
    ExpectRegistered(kExpenseItem);
    EXPECT_EQ(MenuTexts(), std::vector<std::wstring>{L"Orvik Pursa Expense"});

    EXPECT_EQ(platform::UnregisterServerModule(kExpenseItem.module), S_OK);
    ExpectUnregistered(kExpenseItem);
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID")) << "the class folder itself stays";
    EXPECT_TRUE(MenuTexts().empty());
    for (const auto& b : kItemBuilds) ExpectTypeLibraryRegistered(b);  // unregistration leaves them
}

// Unregistering takes the menu item away even when the class was already gone.
TEST_F(NewMenuTest, UnregisteringRemovesTheMenuItemWithoutItsClass) {
    ASSERT_EQ(platform::RegisterServerModule(kIncomeItem.module), S_OK);
    ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, ClassKey(kIncomeItem).c_str()), ERROR_SUCCESS);
    EXPECT_EQ(platform::UnregisterServerModule(kIncomeItem.module), S_OK);
    ExpectUnregistered(kIncomeItem);
}

// A module that cannot name its own file cannot register its class; it leaves nothing behind,
// not even the menu item it wrote first.
TEST_F(NewMenuTest, AFailedRegistrationRemovesWhatItWrote) {
    InstallModule(kIncomeItem.hostFile, "renamed-item.so");
    EXPECT_EQ(platform::RegisterServerModule(L"\\Program Files\\Orvik Pursa\\Renamed Item.dll"), E_FAIL);
    ExpectUnregistered(kIncomeItem);
    EXPECT_TRUE(MenuTexts().empty());

    EXPECT_EQ(platform::RegisterServerModule(L"\\Program Files\\Orvik Pursa\\Missing.dll"), E_FAIL);
}

// A module file whose registration script is damaged after its ProgIDs: the registrar refuses the
// script before it writes any of it, and the registration fails without menu item or class.
TEST_F(NewMenuTest, ADamagedRegistrationScriptRegistersNothing) {
    namespace fs = std::filesystem;
    const fs::path installed = platform::ProgramFolder() / kIncomeItem.hostFile;
    std::string image;
    {
        std::ifstream in(installed, std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t classLine = image.find("replace begin");
    ASSERT_NE(classLine, std::string::npos);
    image[classLine + 9] = 'o';  // "bogin"
    // A new file, not the old one rewritten: a loaded copy keeps its own.
    fs::remove(installed);
    std::ofstream(installed, std::ios::binary) << image;

    EXPECT_EQ(platform::RegisterServerModule(kIncomeItem.module), HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
    ExpectUnregistered(kIncomeItem);
    EXPECT_TRUE(MenuTexts().empty());
}

// The shell lists only keys named by a class id with a menu text.
TEST_F(NewMenuTest, TheMenuListsOnlyClassKeysWithText) {
    HKEY key;
    for (const wchar_t* junk : {L"NotAClassId", L"{00000000-0000-0000-0000-000000000001}"}) {
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kNewMenu + junk).c_str(), 0, nullptr, 0, 0, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kNewMenu + L"NotAClassId").c_str(), 0, nullptr, 0, 0, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"Junk"), 10);
    RegCloseKey(key);
    ASSERT_EQ(platform::RegisterServerModule(kExpenseItem.module), S_OK);
    EXPECT_EQ(MenuTexts(), std::vector<std::wstring>{L"Orvik Pursa Expense"});
}

}  // namespace
