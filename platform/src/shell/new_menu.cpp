// The shell's New menu: listing the registered items, registering server modules and choosing an
// item.
#include <platform/com.h>
#include <platform/errors.h>
#include <platform/newmenu.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/registry_text.h>

#include <string>
#include <vector>

namespace platform {

namespace {

constexpr const wchar_t* kNewMenuKey = L"Software\\Microsoft\\Shell\\Extensions\\NewMenu";

// A key opened for reading, closed when it goes.
class OpenKey {
public:
    OpenKey(HKEY root, const std::wstring& path) {
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    ~OpenKey() {
        if (key_) RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    // The unnamed value as text; false when it is missing or no REG_SZ.
    bool ReadText(std::wstring* text) const { return key_ && RegQueryText(key_, nullptr, MAX_PATH, text); }

    HKEY Handle() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// A loaded server module, given back when it goes if it allows that.
class ServerModule {
public:
    explicit ServerModule(LPCWSTR path) : module_(LoadLibraryW(path)) {}
    ~ServerModule() {
        // A module with live objects or locks keeps its code: unloading it would leave their
        // methods dangling.
        auto canUnload = Entry<LPFNCANUNLOADNOW>(L"DllCanUnloadNow");
        if (module_ && (!canUnload || canUnload() == S_OK)) FreeLibrary(module_);
    }
    ServerModule(const ServerModule&) = delete;
    ServerModule& operator=(const ServerModule&) = delete;

    // An entry point of the module as a function of type F, or null.
    template <class F>
    F Entry(LPCWSTR name) const {
        FARPROC entry = module_ ? GetProcAddressW(module_, name) : nullptr;
        // Through void (*)(), the one cast between function types that the compiler takes as intended.
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(entry));
    }

private:
    HMODULE module_;
};

HRESULT CallRegistration(LPCWSTR path, LPCWSTR entry) {
    ServerModule module(path);
    auto call = module.Entry<LPFNREGISTERSERVER>(entry);
    return call ? call() : E_FAIL;
}

}  // namespace

std::vector<NewMenuItem> NewMenuItems() {
    std::vector<NewMenuItem> items;
    OpenKey menu(HKEY_LOCAL_MACHINE, kNewMenuKey);
    if (!menu.Handle()) return items;
    for (DWORD i = 0;; ++i) {
        wchar_t name[MAX_PATH];
        DWORD length = MAX_PATH;
        LONG result = RegEnumKeyExW(menu.Handle(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        NewMenuItem item;
        if (result != ERROR_SUCCESS || CLSIDFromString(name, &item.clsid) != NOERROR) continue;
        if (OpenKey(HKEY_LOCAL_MACHINE, std::wstring(kNewMenuKey) + L"\\" + name).ReadText(&item.text))
            items.push_back(std::move(item));
    }
    return items;
}

HRESULT RegisterServerModule(LPCWSTR module) { return CallRegistration(module, L"DllRegisterServer"); }

HRESULT UnregisterServerModule(LPCWSTR module) { return CallRegistration(module, L"DllUnregisterServer"); }

HRESULT ChooseNewMenuItem(const CLSID& clsid) {
    std::wstring path;
    const std::wstring serverKey = L"CLSID\\" + platform::GuidText(clsid) + L"\\InprocServer32";
    if (!OpenKey(HKEY_CLASSES_ROOT, serverKey).ReadText(&path) || path.empty())
        return REGDB_E_CLASSNOTREG;
    ServerModule module(path.c_str());
    auto getClassObject = module.Entry<LPFNGETCLASSOBJECT>(L"DllGetClassObject");
    if (!getClassObject) return E_FAIL;
    IClassFactory* factory = nullptr;
    HRESULT result = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(result)) return result;
    IPersistPropertyBag* item = nullptr;
    result = factory->CreateInstance(nullptr, IID_IPersistPropertyBag, reinterpret_cast<void**>(&item));
    factory->Release();
    if (FAILED(result)) return result;
    result = item->InitNew();
    item->Release();
    return result;
}

}  // namespace platform
