// The shell's New-menu item for a new income, or, built with PURSA_EXPENSE_ITEM, for a new
// expense: an in-process server whose object, when the shell calls its InitNew, starts the
// program with the argument that opens the matching entry screen. The module registers its menu
// item and its class itself.
//
// It links nothing: every platform call resolves in the process that loads it. No exception may
// leave an entry point or a method, since the caller is no C++ code of ours, so every one that
// can allocate catches all.
#include <platform/com.h>
#include <platform/errors.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/registry_text.h>

#include <atomic>
#include <new>
#include <string>
#include <vector>

#define PURSA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// What tells the two builds apart.
struct ItemBuild {
    const wchar_t* moduleFileName;  // as the device names the module file
    CLSID classId;
    GUID typeLibraryId;    // registered with the class; no type library is shipped
    IID automationId;      // the object's automation interface
    const wchar_t* menuText;
    const wchar_t* argument;  // the program's command line
    const wchar_t* classText;
    const wchar_t* versionIndependentProgId;
    const wchar_t* progId;
};

// Each build's ids and texts, and the object's automation interface, IItem: a dual interface that
// adds nothing to IDispatch.
#ifdef PURSA_EXPENSE_ITEM
struct IPursaExpenseItem : IDispatch {};
using IItem = IPursaExpenseItem;
constexpr CLSID CLSID_PursaExpenseItem{0xF4485C25, 0x3148, 0x4C71, {0x83, 0x93, 0xD2, 0xE9, 0x5C, 0x62, 0x7A, 0xA3}};
constexpr GUID LIBID_PURSANEWExpenseItemLib{
    0xF23E6B4D, 0x9F67, 0x448B, {0x9F, 0xD5, 0xB1, 0x00, 0x76, 0xF7, 0xEE, 0xB5}};
constexpr IID IID_IPursaExpenseItem{0x1404FF71, 0xA0E2, 0x429C, {0x87, 0x82, 0xDC, 0x9D, 0xD7, 0x83, 0x3C, 0xE0}};
constexpr ItemBuild kBuild{L"PursaNewExpenseItem.DLL",
                           CLSID_PursaExpenseItem,
                           LIBID_PURSANEWExpenseItemLib,
                           IID_IPursaExpenseItem,
                           L"Orvik Pursa Expense",
                           L"cr_expense",
                           L"OrvikPursa New ExpenseItem Class",
                           L"OrvikPursaNewExpenseItem.NewExpenseItem",
                           L"OrvikPursaNewExpenseItem.NewExpenseItem.1"};
#else
struct IPursaItem : IDispatch {};
using IItem = IPursaItem;
constexpr CLSID CLSID_PursaItem{0xC320E1A2, 0x9E3B, 0x48BE, {0xA2, 0x3A, 0x05, 0xED, 0x7B, 0xCB, 0xD8, 0x72}};
constexpr GUID LIBID_PURSANEWITEMLib{0xE93EED97, 0x7BD0, 0x4177, {0xB6, 0xBC, 0x56, 0xBA, 0xB7, 0xCF, 0x72, 0xF9}};
constexpr IID IID_IPursaItem{0x8D2F4F05, 0xD37C, 0x4A2E, {0xA4, 0x55, 0x08, 0x79, 0x63, 0x9F, 0x39, 0x47}};
constexpr ItemBuild kBuild{L"PursaNewItem.DLL",
                           CLSID_PursaItem,
                           LIBID_PURSANEWITEMLib,
                           IID_IPursaItem,
                           L"Orvik Pursa Income",
                           L"cr_income",
                           L"OrvikPursa New Item Class",
                           L"OrvikPursaNewItem.NewItem",
                           L"OrvikPursaNewItem.NewItem.1"};
#endif

constexpr const wchar_t* kNewMenuKey = L"Software\\Microsoft\\Shell\\Extensions\\NewMenu\\";
constexpr const wchar_t* kSettingsKey = L"Software\\Orvik\\Pursa";
constexpr const wchar_t* kAppPathValue = L"AppPath";
constexpr const wchar_t* kProgramFile = L"\\Orvik Pursa.exe";

// Live objects, server locks and references to the class factory: the module may be unloaded
// only while this is 0.
std::atomic<long> g_LockCount{0};

void LockModule() { ++g_LockCount; }
void UnlockModule() { --g_LockCount; }

// Runs `body`, turning any exception into a failure result.
template <class Body>
HRESULT Guarded(Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

std::wstring GuidText(const GUID& guid) {
    wchar_t text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

std::wstring NewMenuKey() { return kNewMenuKey + GuidText(kBuild.classId); }
std::wstring ClassKey() { return L"CLSID\\" + GuidText(kBuild.classId); }

// The program the item starts: "\Orvik Pursa.exe" in the folder named by "AppPath", the
// per-user setting the installation writes; empty when there is none to start. That is a
// setting, not a fixed place, so only text that names an absolute device path is taken; the
// platform in turn starts programs only from its program folder.
std::wstring ProgramPath() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
    std::wstring folder;
    bool read = false;
    try {
        read = platform::RegQueryText(key, kAppPathValue, MAX_PATH, &folder);
    } catch (...) {
    }
    RegCloseKey(key);
    if (!read || folder.empty() || folder.front() != L'\\') return {};
    return folder + kProgramFile;
}

// Sets the REG_SZ value `name` (null: the unnamed value) of `root`\`path`, creating the key.
bool WriteText(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& text) {
    HKEY key;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    auto bytes = static_cast<DWORD>((text.size() + 1) * 2);  // UTF-16 bytes, terminator included
    LONG result = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool CreateKey(HKEY root, const std::wstring& path) {
    HKEY key;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Removes the menu item and the class with both its ProgIDs; "CLSID" itself stays.
void RemoveRegistration() {
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, NewMenuKey().c_str());
    RegDeleteKeyW(HKEY_CLASSES_ROOT, ClassKey().c_str());
    RegDeleteKeyW(HKEY_CLASSES_ROOT, kBuild.progId);
    RegDeleteKeyW(HKEY_CLASSES_ROOT, kBuild.versionIndependentProgId);
}

// The class under HKEY_CLASSES_ROOT, served by the module at `modulePath`. The class key is
// replaced whole, so nothing of an earlier registration lingers in it.
bool RegisterClass(const std::wstring& modulePath) {
    struct Entry {
        std::wstring key;
        const wchar_t* name;
        std::wstring text;
    };
    const std::wstring classKey = ClassKey(), clsid = GuidText(kBuild.classId);
    const std::wstring progId = kBuild.progId, versionIndependent = kBuild.versionIndependentProgId;
    const Entry entries[] = {
        {progId, nullptr, kBuild.classText},
        {progId + L"\\CLSID", nullptr, clsid},
        {versionIndependent, nullptr, kBuild.classText},
        {versionIndependent + L"\\CLSID", nullptr, clsid},
        {versionIndependent + L"\\CurVer", nullptr, progId},
        {classKey, nullptr, kBuild.classText},
        {classKey + L"\\ProgID", nullptr, progId},
        {classKey + L"\\VersionIndependentProgID", nullptr, versionIndependent},
        {classKey + L"\\InprocServer32", nullptr, modulePath},
        {classKey + L"\\InprocServer32", L"ThreadingModel", L"Both"},
        {classKey + L"\\TypeLib", nullptr, GuidText(kBuild.typeLibraryId)},
    };
    RegDeleteKeyW(HKEY_CLASSES_ROOT, classKey.c_str());
    for (const Entry& e : entries)
        if (!WriteText(HKEY_CLASSES_ROOT, e.key, e.name, e.text)) return false;
    return CreateKey(HKEY_CLASSES_ROOT, classKey + L"\\Programmable");
}

// The module's own device path, as it was loaded; empty when it cannot be found.
std::wstring ModulePath() {
    HMODULE self = GetModuleHandleW(kBuild.moduleFileName);
    wchar_t path[MAX_PATH];
    DWORD length = self ? GetModuleFileNameW(self, path, MAX_PATH) : 0;
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(path, length);
}

// The object the shell creates for the item. Both builds' objects are this class; they differ
// only in the constants above.
class PursaItem final : public IItem, public IPersistPropertyBag {
public:
    PursaItem() { LockModule(); }

    HRESULT QueryInterface(REFIID iid, void** object) noexcept override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == kBuild.automationId || iid == IID_IDispatch) {
            *object = static_cast<IItem*>(this);  // also the object's identity
        } else if (iid == IID_IPersist || iid == IID_IPersistPropertyBag) {
            *object = static_cast<IPersistPropertyBag*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() noexcept override { return ++references_; }
    ULONG Release() noexcept override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // No type library is shipped, so the interface describes no members.
    HRESULT GetTypeInfoCount(UINT* count) noexcept override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) noexcept override {
        if (!info) return E_POINTER;
        *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) noexcept override {
        if (count > 0 && !ids) return E_POINTER;
        for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) noexcept override {
        return DISP_E_MEMBERNOTFOUND;
    }

    HRESULT GetClassID(CLSID* clsid) noexcept override {
        if (!clsid) return E_POINTER;
        *clsid = kBuild.classId;
        return S_OK;
    }
    // Starts the program when there is one to start. The shell only offers the item, so a
    // missing program is nothing to report: the result is S_OK in every case.
    HRESULT InitNew() noexcept override {
        Guarded([] {
            std::wstring program = ProgramPath();
            if (program.empty()) return S_OK;
            SHELLEXECUTEINFO info{};
            info.cbSize = sizeof(info);
            info.lpVerb = L"Open";
            info.lpFile = program.c_str();
            info.lpParameters = kBuild.argument;
            info.nShow = 5;  // SW_SHOW
            ShellExecuteExW(&info);
            return S_OK;
        });
        return S_OK;
    }
    HRESULT Load(IPropertyBag*, IErrorLog*) noexcept override { return S_OK; }
    HRESULT Save(IPropertyBag*, BOOL, BOOL) noexcept override { return S_OK; }

private:
    ~PursaItem() { UnlockModule(); }

    std::atomic<ULONG> references_{1};
};

// The module's one class factory. It lives as long as the module; the references the shell
// holds to it keep the module loaded.
class ItemFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** object) noexcept override {
        if (!object) return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() noexcept override {
        LockModule();
        return ++references_;
    }
    ULONG Release() noexcept override {
        UnlockModule();
        return --references_;
    }

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) noexcept override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* item = new (std::nothrow) PursaItem;
        if (!item) return E_OUTOFMEMORY;
        HRESULT result = item->QueryInterface(iid, object);
        item->Release();  // the object now lives by the reference handed out, if any
        return result;
    }
    HRESULT LockServer(BOOL lock) noexcept override {
        if (lock)
            LockModule();
        else
            UnlockModule();
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{0};
};

ItemFactory g_Factory;

}  // namespace

PURSA_EXPORT HRESULT DllCanUnloadNow() { return g_LockCount == 0 ? S_OK : S_FALSE; }

PURSA_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!(clsid == kBuild.classId)) return CLASS_E_CLASSNOTAVAILABLE;
    return g_Factory.QueryInterface(iid, object);
}

// Writes the New-menu item, then the class. On any failure everything is removed again, so no
// half registration is left for the shell to stumble on.
PURSA_EXPORT HRESULT DllRegisterServer() {
    HRESULT result = Guarded([] {
        if (!WriteText(HKEY_LOCAL_MACHINE, NewMenuKey(), nullptr, kBuild.menuText)) return E_FAIL;
        std::wstring modulePath = ModulePath();
        return !modulePath.empty() && RegisterClass(modulePath) ? S_OK : E_FAIL;
    });
    if (FAILED(result)) {
        Guarded([] {
            RemoveRegistration();
            return S_OK;
        });
    }
    return result;
}

PURSA_EXPORT HRESULT DllUnregisterServer() {
    Guarded([] {
        RemoveRegistration();
        return S_OK;
    });
    return S_OK;
}
