// The shell's New-menu item for a new income, or, built with PURSA_EXPENSE_ITEM, for a new
// expense: an in-process server whose object, when the shell calls its InitNew, starts the
// program with the argument that opens the matching entry screen. The module registers its menu
// item itself, its class through the registrar running its registration script, and its type
// library.
//
// The build compiles the module's resources (its registration script, its type library and its
// version) into the module file from plugin/resources/<build>/, and makes of the type library the
// header that declares its interface and class with their ids.
//
// It links nothing: every platform call resolves in the process that loads it. No exception may
// leave an entry point or a method, since the caller is no C++ code of ours, so every one that
// can allocate catches all.
#include "type_library_ids.h"

#include <platform/com.h>
#include <platform/errors.h>
#include <platform/oleauto.h>
#include <platform/process.h>
#include <platform/registrar.h>
#include <platform/registry.h>
#include <platform/registry_text.h>

#include <atomic>
#include <new>
#include <string>

#define PURSA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// What tells the two builds apart.
struct ItemBuild {
    const wchar_t* moduleFileName;  // as the device names the module file
    CLSID classId;
    GUID typeLibraryId;
    IID automationId;  // the object's automation interface
    const wchar_t* menuText;
    const wchar_t* argument;  // the program's command line
};

// Each build's type library, whose header declares the object's automation interface (a dual
// interface that adds nothing to IDispatch) and its class with their ids, and the build's texts
// (those of its class are in its registration script).
#ifdef PURSA_EXPENSE_ITEM
namespace typeLibrary = PURSANEWExpenseItemLib;
using IItem = typeLibrary::IPursaExpenseItem;
constexpr ItemBuild kBuild{L"PursaNewExpenseItem.DLL",
                           typeLibrary::PursaExpenseItem::kId,
                           typeLibrary::kLibraryId,
                           IItem::kId,
                           L"Orvik Pursa Expense",
                           L"cr_expense"};
#else
namespace typeLibrary = PURSANEWITEMLib;
using IItem = typeLibrary::IPursaItem;
constexpr ItemBuild kBuild{L"PursaNewItem.DLL",
                           typeLibrary::PursaItem::kId,
                           typeLibrary::kLibraryId,
                           IItem::kId,
                           L"Orvik Pursa Income",
                           L"cr_income"};
#endif

constexpr const wchar_t* kNewMenuKey = L"Software\\Microsoft\\Shell\\Extensions\\NewMenu\\";
constexpr const wchar_t* kSettingsKey = L"Software\\Orvik\\Pursa";
constexpr const wchar_t* kAppPathValue = L"AppPath";
constexpr const wchar_t* kProgramFile = L"\\Orvik Pursa.exe";
constexpr UINT kRegistrationScript = 101;  // the resource "REGISTRY" of the module's class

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

std::wstring NewMenuKey() { return kNewMenuKey + platform::GuidText(kBuild.classId); }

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

// The module's own handle, as it was loaded; null when it cannot be found.
HMODULE Self() { return GetModuleHandleW(kBuild.moduleFileName); }

// The module's own device path; empty when it cannot be found.
std::wstring ModulePath() {
    HMODULE self = Self();
    wchar_t path[MAX_PATH];
    DWORD length = self ? GetModuleFileNameW(self, path, MAX_PATH) : 0;
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(path, length);
}

// Registers or unregisters the class as the module's registration script says, handing it the
// module's path and the ids of its class and type library. E_FAIL when the module cannot find
// itself (and so neither its script).
HRESULT RunClassScript(bool registering) {
    HMODULE self = Self();
    const std::wstring modulePath = ModulePath();
    if (!self || modulePath.empty()) return E_FAIL;
    const std::wstring classId = platform::GuidText(kBuild.classId);
    const std::wstring typeLibraryId = platform::GuidText(kBuild.typeLibraryId);
    const platform::ScriptReplacement replacements[] = {
        {L"MODULE", modulePath}, {L"CLSID", classId}, {L"TYPELIB", typeLibraryId}};
    return platform::RunRegistrationScript(self, kRegistrationScript, registering, replacements);
}

// Creates (or opens) the build's New-menu key and sets its unnamed value, its only one, to the
// menu text; false when either fails.
bool WriteMenuItem() {
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, NewMenuKey().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    LONG written = platform::RegSetTextValue(key, nullptr, nullptr, kBuild.menuText);
    RegCloseKey(key);
    return written == ERROR_SUCCESS;
}

// Removes the menu item, then the class and both its ProgIDs; "CLSID" itself stays.
void RemoveRegistration() {
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, NewMenuKey().c_str());
    RunClassScript(false);
}

// Registers the type library the module at `modulePath` carries, with the module's folder as its
// help folder.
HRESULT RegisterTypeLibrary(const std::wstring& modulePath) {
    ITypeLib* library = nullptr;
    HRESULT result = LoadTypeLib(modulePath.c_str(), &library);
    if (FAILED(result)) return result;
    const std::wstring folder = modulePath.substr(0, modulePath.find_last_of(L'\\'));
    result = RegisterTypeLib(library, modulePath.c_str(), folder.c_str());
    library->Release();
    return result;
}

// The type information of the object's automation interface, from the module's type library
// (read anew each time: the object keeps no state).
HRESULT InterfaceTypeInfo(ITypeInfo** info) {
    ITypeLib* library = nullptr;
    HRESULT result = LoadTypeLib(ModulePath().c_str(), &library);
    if (FAILED(result)) return result;
    result = library->GetTypeInfoOfGuid(kBuild.automationId, info);
    library->Release();
    return result;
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

    // The dispatch methods as the type library describes the interface: one type, no members.
    HRESULT GetTypeInfoCount(UINT* count) noexcept override {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) noexcept override {
        if (!info) return E_POINTER;
        *info = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        return Guarded([info] { return InterfaceTypeInfo(info); });
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) noexcept override {
        return WithTypeInfo([&](ITypeInfo* info) { return info->GetIDsOfNames(names, count, ids); });
    }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) noexcept override {
        return WithTypeInfo([&](ITypeInfo* info) {
            return info->Invoke(static_cast<IItem*>(this), member, flags, parameters, result, exception,
                                argumentError);
        });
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

    // Runs `use` on the interface's type information.
    template <class Use>
    static HRESULT WithTypeInfo(Use use) noexcept {
        ITypeInfo* info = nullptr;
        HRESULT result = Guarded([&info] { return InterfaceTypeInfo(&info); });
        if (FAILED(result)) return result;
        result = use(info);
        info->Release();
        return result;
    }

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

// Writes the New-menu item, then the class, then registers the type library. On any failure the
// item and the class are removed again, so no half registration is left for the shell to stumble
// on (what the type library registered may stay: unregistration leaves it too).
PURSA_EXPORT HRESULT DllRegisterServer() {
    HRESULT result = Guarded([] {
        if (!WriteMenuItem()) return E_FAIL;
        if (HRESULT registered = RunClassScript(true); FAILED(registered)) return registered;
        return RegisterTypeLibrary(ModulePath());
    });
    if (FAILED(result)) {
        Guarded([] {
            RemoveRegistration();
            return S_OK;
        });
    }
    return result;
}

// Removes the menu item and the class; the type library stays registered, as other servers may
// share it.
PURSA_EXPORT HRESULT DllUnregisterServer() {
    Guarded([] {
        RemoveRegistration();
        return S_OK;
    });
    return S_OK;
}
