// The test host plays the shell: it installs the New-menu item modules in the program folder,
// loads them by device path and calls them as the shell does. The modules call this process's
// platform, so what they store and start is seen here.
#pragma once

#include <platform/com.h>
#include <platform/errors.h>
#include <platform/host.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// What each build of the item is.
struct ItemBuild {
    const char* name;
    const wchar_t* module;  // device path
    const char* hostFile;
    const wchar_t* clsid;
    const wchar_t* typeLibrary;
    const wchar_t* automationInterface;
    const wchar_t* menuText;
    DWORD menuTextBytes;
    const wchar_t* argument;
    const wchar_t* classText;
    const wchar_t* progId;
    const wchar_t* versionIndependentProgId;
    // Its type library: the library's name and help text, the interface's and the class's names.
    const wchar_t* libraryName;
    const wchar_t* libraryHelp;
    const wchar_t* interfaceName;
    const wchar_t* className;
    // Its version resource: file description, internal name, file-name field, product name.
    const wchar_t* versionTexts[4];
};

inline const ItemBuild kIncomeItem{"income",
                                   L"\\Program Files\\Orvik Pursa\\PursaNewItem.DLL",
                                   "pursanewitem.so",
                                   L"{C320E1A2-9E3B-48BE-A23A-05ED7BCBD872}",
                                   L"{E93EED97-7BD0-4177-B6BC-56BAB7CF72F9}",
                                   L"{8D2F4F05-D37C-4A2E-A455-0879639F3947}",
                                   L"Orvik Pursa Income",
                                   38,
                                   L"cr_income",
                                   L"OrvikPursa New Item Class",
                                   L"OrvikPursaNewItem.NewItem.1",
                                   L"OrvikPursaNewItem.NewItem",
                                   L"PURSANEWITEMLib",
                                   L"PursaNewItem 1.0 Type Library",
                                   L"IPursaItem",
                                   L"PursaItem",
                                   {L"PursaNewItem Module", L"PURSANEWITEM", L"PURSANEWITEM.DLL",
                                    L"PURSANewItem Module"}};
inline const ItemBuild kExpenseItem{"expense",
                                    L"\\Program Files\\Orvik Pursa\\PursaNewExpenseItem.DLL",
                                    "pursanewexpenseitem.so",
                                    L"{F4485C25-3148-4C71-8393-D2E95C627AA3}",
                                    L"{F23E6B4D-9F67-448B-9FD5-B10076F7EEB5}",
                                    L"{1404FF71-A0E2-429C-8782-DC9DD7833CE0}",
                                    L"Orvik Pursa Expense",
                                    40,
                                    L"cr_expense",
                                    L"OrvikPursa New ExpenseItem Class",
                                    L"OrvikPursaNewExpenseItem.NewExpenseItem.1",
                                    L"OrvikPursaNewExpenseItem.NewExpenseItem",
                                    L"PURSANEWExpenseItemLib",
                                    L"PursaNewExpenseItem 1.0 Type Library",
                                    L"IPursaExpenseItem",
                                    L"PursaExpenseItem",
                                    {L"PursaNewEXPENSEITEM Module", L"PURSANEWEXPENSEITEM", L"PURSANEWEXPENSEITEM.DLL",
                                     L"PURSANewEXPENSEITEM Module"}};
inline const ItemBuild kItemBuilds[] = {kIncomeItem, kExpenseItem};

inline GUID Guid(const wchar_t* text) {
    GUID guid{};
    EXPECT_EQ(CLSIDFromString(text, &guid), NOERROR);
    return guid;
}

// A value as the registry stores it: its type, its size in UTF-16 bytes for text, its text.
struct StoredValue {
    DWORD type = REG_NONE;
    DWORD size = 0;
    std::wstring text;
};

inline bool KeyExists(HKEY root, const std::wstring& path) {
    HKEY key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// The value `name` of `root`\`path`; type REG_NONE when there is none.
inline StoredValue ReadValue(HKEY root, const std::wstring& path, const wchar_t* name = nullptr) {
    StoredValue value;
    HKEY key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
    wchar_t text[1024] = {};
    DWORD size = 1000;  // UTF-16 bytes, well inside the buffer
    if (RegQueryValueExW(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS) {
        value.size = size;
        value.text = text;
    }
    RegCloseKey(key);
    return value;
}

// Sets "AppPath" under the program's settings key: `size` bytes of `data` (UTF-16 bytes for text).
inline void SetAppPath(DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, L"AppPath", 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

inline void SetAppPath(const std::wstring& folder) {
    SetAppPath(REG_SZ, folder.c_str(), static_cast<DWORD>((folder.size() + 1) * 2));
}

// A stand-in for the program that writes its arguments into `file` in its folder: their count,
// then each on a line.
inline void InstallRecordingProgram(const std::filesystem::path& at, const std::string& file) {
    std::ofstream(at) << "#!/bin/sh\n"
                         "{ echo $#; for a in \"$@\"; do echo \"$a\"; done; } > '"
                      << file << ".part' && mv '" << file << ".part' '" << file << "'\n";
    std::filesystem::permissions(at, std::filesystem::perms::owner_all);
}

// The file's text once it is there (the program runs on its own), or empty after 30 seconds.
inline std::string WaitForFile(const std::filesystem::path& file) {
    for (int i = 0; i < 300 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// A module loaded for the test's span.
class ItemModule {
public:
    explicit ItemModule(const wchar_t* path) : module_(LoadLibraryW(path)) { EXPECT_NE(module_, nullptr); }
    ~ItemModule() {
        if (module_) FreeLibrary(module_);
    }
    ItemModule(const ItemModule&) = delete;
    ItemModule& operator=(const ItemModule&) = delete;

    template <class F>
    F Entry(const wchar_t* name) const {
        FARPROC entry = module_ ? GetProcAddressW(module_, name) : nullptr;
        EXPECT_NE(entry, nullptr) << "no entry point";
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(entry));
    }
    HRESULT Register() const { return Entry<LPFNREGISTERSERVER>(L"DllRegisterServer")(); }
    HRESULT Unregister() const { return Entry<LPFNREGISTERSERVER>(L"DllUnregisterServer")(); }
    HRESULT CanUnloadNow() const { return Entry<LPFNCANUNLOADNOW>(L"DllCanUnloadNow")(); }
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) const {
        return Entry<LPFNGETCLASSOBJECT>(L"DllGetClassObject")(clsid, iid, object);
    }

private:
    HMODULE module_;
};

class NewMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts on a device folder of its own (support/test_main.cpp).
        // Copied once per process: rewriting a module that is loaded would change its code under it.
        for (const auto& build : kItemBuilds) InstallModule(build.hostFile, build.hostFile);
    }

    // Copies the built module `hostFile` into the program folder as `installedAs`.
    static void InstallModule(const char* hostFile, const char* installedAs) {
        namespace fs = std::filesystem;
        fs::path target = platform::ProgramFolder() / installedAs;
        if (!fs::exists(target)) fs::copy_file(fs::path(PURSA_MODULE_FOLDER) / hostFile, target);
    }
};
