// Registering a type library under HKEY_CLASSES_ROOT, through its ITypeLib only.
#include <platform/errors.h>
#include <platform/oleauto.h>
#include <platform/registry.h>
#include <platform/registry_text.h>
#include <platform/runtime.h>

#include <cwchar>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Frees each BSTR on every return path, the early ones included.
struct FreeBstr {
    void operator()(wchar_t* text) const { SysFreeString(text); }
};
using OwnedBstr = std::unique_ptr<wchar_t, FreeBstr>;

struct TextValue {
    std::wstring key;
    // Null means the key's default value.
    const wchar_t* name;
    std::wstring text;
};

// The values that register `library`, or a failure result of its methods.
HRESULT ValuesOf(ITypeLib* library, LPCOLESTR fullPath, LPCOLESTR helpDirectory, std::vector<TextValue>* values) {
    // Everything is collected before RegisterTypeLib writes anything, so a failing ITypeLib method
    // leaves the registry untouched.
    TLIBATTR* attributes = nullptr;
    if (HRESULT result = library->GetLibAttr(&attributes); FAILED(result)) return result;
    const std::wstring libraryId = platform::GuidText(attributes->guid);
    wchar_t version[16];
    // Hex version, e.g. 1.10 gives "1.a"; two hex WORDs take at most 9 characters plus the
    // terminator, within 16.
    std::swprintf(version, 16, L"%x.%x", attributes->wMajorVerNum, attributes->wMinorVerNum);
    library->ReleaseTLibAttr(attributes);

    BSTR name = nullptr, help = nullptr;
    if (HRESULT result = library->GetDocumentation(-1, &name, &help, nullptr, nullptr); FAILED(result)) return result;
    OwnedBstr ownedName(name), ownedHelp(help);
    const std::wstring libraryKey = L"TypeLib\\" + libraryId + L"\\" + version;
    // The default value is the help text when it is not empty, else the name, else an empty text.
    values->push_back({libraryKey, nullptr, help && *help ? help : name ? name : L""});
    values->push_back({libraryKey + L"\\0\\win32", nullptr, fullPath});
    values->push_back({libraryKey + L"\\FLAGS", nullptr, L"0"});
    values->push_back({libraryKey + L"\\HELPDIR", nullptr, helpDirectory ? helpDirectory : L""});

    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        TYPEKIND kind;
        // Only dispatch interfaces get Interface keys; classes and types whose kind cannot be read
        // are skipped.
        if (FAILED(library->GetTypeInfoType(i, &kind)) || kind != TKIND_DISPATCH) continue;
        BSTR interfaceName = nullptr;
        if (HRESULT result = library->GetDocumentation(static_cast<INT>(i), &interfaceName, nullptr, nullptr, nullptr);
            FAILED(result))
            return result;
        OwnedBstr ownedInterfaceName(interfaceName);
        ITypeInfo* info = nullptr;
        if (HRESULT result = library->GetTypeInfo(i, &info); FAILED(result)) return result;
        TYPEATTR* type = nullptr;
        HRESULT result = info->GetTypeAttr(&type);
        if (FAILED(result)) {
            info->Release();
            return result;
        }
        // The GUID text is taken before ReleaseTypeAttr frees type, and info is released on both
        // paths once its attributes have been asked for.
        const std::wstring interfaceKey = L"Interface\\" + platform::GuidText(type->guid);
        info->ReleaseTypeAttr(type);
        info->Release();
        values->push_back({interfaceKey, nullptr, interfaceName ? interfaceName : L""});
        values->push_back({interfaceKey + L"\\TypeLib", nullptr, libraryId});
        values->push_back({interfaceKey + L"\\TypeLib", L"Version", version});
    }
    return S_OK;
}

}  // namespace

HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR fullPath, LPCOLESTR helpDirectory) {
    if (!library || !fullPath) return E_INVALIDARG;
    try {
        std::vector<TextValue> values;
        if (HRESULT result = ValuesOf(library, fullPath, helpDirectory, &values); FAILED(result)) return result;
        for (const TextValue& value : values) {
            // Values are written in the order collected; the first failure stops, leaving the
            // earlier ones written.
            LONG written = platform::RegSetTextValue(HKEY_CLASSES_ROOT, value.key.c_str(), value.name, value.text);
            if (written != ERROR_SUCCESS) return TYPE_E_REGISTRYACCESS;
        }
        return S_OK;
    } catch (const std::bad_alloc&) {
        // bad_alloc from building the keys and texts.
        return E_OUTOFMEMORY;
    }
}
