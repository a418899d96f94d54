// The component object model as in-process servers and their hosts use it: the interfaces the
// New-menu items speak, their interface ids, the results they return, and GUIDs in text form.
//
// An interface is a struct of pure virtual methods declared in the order of its slots, derived
// from the interface it extends; it has no virtual destructor, so its table holds exactly those
// slots and an object is only ever freed by its own Release. A server module is a shared object
// in the program folder (see LoadLibraryW) that exports the four entry points below by name; it
// calls the layer of the process that loads it, so its code must let no exception escape.
#pragma once

#include <platform/runtime.h>
#include <platform/types.h>

#include <string>

// ---- Results -------------------------------------------------------------------------------

#define NOERROR S_OK
#define E_NOINTERFACE (static_cast<HRESULT>(0x80004002u))
#define E_POINTER (static_cast<HRESULT>(0x80004003u))
#define E_UNEXPECTED (static_cast<HRESULT>(0x8000FFFFu))
#define CLASS_E_NOAGGREGATION (static_cast<HRESULT>(0x80040110u))
#define CLASS_E_CLASSNOTAVAILABLE (static_cast<HRESULT>(0x80040111u))
#define REGDB_E_CLASSNOTREG (static_cast<HRESULT>(0x80040154u))
#define CO_E_CLASSSTRING (static_cast<HRESULT>(0x800401F3u))
#define DISP_E_MEMBERNOTFOUND (static_cast<HRESULT>(0x80020003u))
#define DISP_E_UNKNOWNNAME (static_cast<HRESULT>(0x80020006u))
#define DISP_E_BADINDEX (static_cast<HRESULT>(0x8002000Bu))

// ---- Types ---------------------------------------------------------------------------------

using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using LPCLSID = CLSID*;
using DISPID = LONG;

#define DISPID_UNKNOWN (-1)

// Type information is declared with type libraries (oleauto.h).
struct ITypeInfo;
// Known only by pointer: nothing in the program builds or reads them.
struct DISPPARAMS;
struct VARIANT;
struct EXCEPINFO;
struct IPropertyBag;
struct IErrorLog;

// ---- Interfaces ----------------------------------------------------------------------------

struct IUnknown {
    // Another interface of the same object (IUnknown always gives the same pointer, the object's
    // identity), counted as a reference; E_NOINTERFACE and a null *object otherwise, E_POINTER
    // for a null `object`.
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    // Add or drop a reference and return the count left (for diagnostics only).
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

struct IClassFactory : IUnknown {
    // A new object of the factory's class, asked for as `iid`. An `outer` object (aggregation)
    // is refused with CLASS_E_NOAGGREGATION.
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    // Keeps the server loaded while `lock` is set (counted).
    virtual HRESULT LockServer(BOOL lock) = 0;
};

struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* parameters,
                           VARIANT* result, EXCEPINFO* exception, UINT* argumentError) = 0;
};

struct IPersist : IUnknown {
    virtual HRESULT GetClassID(CLSID* clsid) = 0;
};

struct IPersistPropertyBag : IPersist {
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(IPropertyBag* bag, IErrorLog* log) = 0;
    virtual HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAllProperties) = 0;
};

inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersist{0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersistPropertyBag{0x37D84F60, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
inline constexpr CLSID CLSID_NULL{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// ---- Server entry points -------------------------------------------------------------------
// The names a server module exports, and their types for GetProcAddress.

using LPFNCANUNLOADNOW = HRESULT (*)();                           // "DllCanUnloadNow"
using LPFNGETCLASSOBJECT = HRESULT (*)(REFCLSID, REFIID, void**);  // "DllGetClassObject"
using LPFNREGISTERSERVER = HRESULT (*)();                         // "DllRegisterServer", "DllUnregisterServer"

// ---- GUID text -----------------------------------------------------------------------------

// Writes `guid` as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hexadecimal) with its
// terminator, and returns the characters written, 39; 0 (nothing written) when `size` is
// smaller than that or `text` is null.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int size);

// Reads a GUID in the form above (hexadecimal digits in either case, braces required).
// CO_E_CLASSSTRING and CLSID_NULL in *clsid for any other text; E_INVALIDARG for null pointers.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);

namespace platform {

// `guid` in the text form of StringFromGUID2, as registry key names and values hold it.
inline std::wstring GuidText(REFGUID guid) {
    wchar_t text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

}  // namespace platform
