// Type libraries: the description of a server's automation interfaces and classes, which the
// server carries as its resource "TYPELIB" 1 (see resource.h), read back as type information and
// registered under HKEY_CLASSES_ROOT so that others find it by its id.
//
// The types described have no members of their own: dispatch interfaces (dual or not) and the
// classes that implement them. So every member name is unknown and every call of a member is
// refused, as for a type library whose interfaces declare nothing.
//
// A type library and its type information are one object: a reference to any of them keeps all
// of them, and their data never changes once loaded.
#pragma once

#include <platform/com.h>

#define TYPE_E_REGISTRYACCESS (static_cast<HRESULT>(0x8002801Cu))
#define TYPE_E_ELEMENTNOTFOUND (static_cast<HRESULT>(0x8002802Bu))
#define TYPE_E_CANTLOADLIBRARY (static_cast<HRESULT>(0x80029C4Au))

enum TYPEKIND { TKIND_DISPATCH = 4, TKIND_COCLASS = 5 };

#define TYPEFLAG_FCANCREATE 0x0002
#define TYPEFLAG_FDUAL 0x0040
#define TYPEFLAG_FOLEAUTOMATION 0x0100
#define TYPEFLAG_FDISPATCHABLE 0x1000

#define IMPLTYPEFLAG_FDEFAULT 0x1

using MEMBERID = DISPID;
using HREFTYPE = DWORD;

#define MEMBERID_NIL DISPID_UNKNOWN

// What a type is. Every type here has no functions and no variables; a dispatch interface
// implements nothing the library names (its base, IDispatch, is implied).
struct TYPEATTR {
    GUID guid;
    LCID lcid;
    TYPEKIND typekind;
    WORD cFuncs;
    WORD cVars;
    WORD cImplTypes;
    WORD wTypeFlags;
    WORD wMajorVerNum;  // the library's version
    WORD wMinorVerNum;
};

struct TLIBATTR {
    GUID guid;
    LCID lcid;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
};

struct ITypeLib;

struct ITypeInfo : IUnknown {
    // The type's attributes, valid until ReleaseTypeAttr; E_INVALIDARG for a null `attributes`.
    virtual HRESULT GetTypeAttr(TYPEATTR** attributes) = 0;
    // The reference to the `index`th interface a class implements (for GetRefTypeInfo);
    // TYPE_E_ELEMENTNOTFOUND past the last one.
    virtual HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* reference) = 0;
    // IMPLTYPEFLAG_* of the `index`th interface a class implements; TYPE_E_ELEMENTNOTFOUND past it.
    virtual HRESULT GetImplTypeFlags(UINT index, INT* flags) = 0;
    // The member ids of `names`: as no type has members, every id is MEMBERID_NIL and the result
    // DISP_E_UNKNOWNNAME (E_INVALIDARG for null arrays with a count).
    virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
    // Calls member `member` of `instance` through this description: DISP_E_MEMBERNOTFOUND, as
    // there are no members.
    virtual HRESULT Invoke(void* instance, MEMBERID member, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                           EXCEPINFO* exception, UINT* argumentError) = 0;
    // For MEMBERID_NIL the type's name and help text, as new BSTRs the caller frees (each
    // pointer may be null: that part is not asked for); help context 0, no help file.
    // TYPE_E_ELEMENTNOTFOUND for any other member; E_OUTOFMEMORY with nothing handed out.
    virtual HRESULT GetDocumentation(MEMBERID member, BSTR* name, BSTR* help, DWORD* helpContext, BSTR* helpFile) = 0;
    // The type a reference from GetRefTypeOfImplType names, counted as a reference;
    // TYPE_E_ELEMENTNOTFOUND for another value.
    virtual HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** info) = 0;
    // The library the type belongs to (counted) and the type's index in it.
    virtual HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) = 0;
    virtual void ReleaseTypeAttr(TYPEATTR* attributes) = 0;
};

struct ITypeLib : IUnknown {
    virtual UINT GetTypeInfoCount() = 0;
    // The `index`th type, counted; TYPE_E_ELEMENTNOTFOUND past the last one.
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** info) = 0;
    virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) = 0;
    // The type of id `guid`, counted; TYPE_E_ELEMENTNOTFOUND when the library has none.
    virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) = 0;
    // The library's attributes, valid until ReleaseTLibAttr.
    virtual HRESULT GetLibAttr(TLIBATTR** attributes) = 0;
    // Name and help text of the library (index -1) or of its `index`th type, as
    // ITypeInfo::GetDocumentation gives them.
    virtual HRESULT GetDocumentation(INT index, BSTR* name, BSTR* help, DWORD* helpContext, BSTR* helpFile) = 0;
    virtual void ReleaseTLibAttr(TLIBATTR* attributes) = 0;
};

inline constexpr IID IID_ITypeInfo{0x00020401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_ITypeLib{0x00020402, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Loads the type library resource ("TYPELIB" 1) of the file at the device path `file`: a server
// module in the program folder or the program itself. The module need not be loaded; it is read,
// not run. TYPE_E_CANTLOADLIBRARY when there is no such file, it has no type library, or the
// resource is damaged; E_INVALIDARG for null pointers. *library is null on failure.
HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** library);

// Registers `library`, loaded from the file `fullPath`, under HKEY_CLASSES_ROOT:
//   TypeLib\{library id}\<major>.<minor> = the library's help text (its name when it has none),
//     with the subkeys "0\win32" = `fullPath`, FLAGS = "0" and HELPDIR = `helpDirectory` (empty
//     when null);
//   Interface\{interface id} = the interface's name, for every dispatch interface, with the
//     subkey TypeLib = {library id} and its value "Version" = "<major>.<minor>".
// Version numbers are written in hexadecimal. What was there under these keys is overwritten.
// TYPE_E_REGISTRYACCESS when a key or value cannot be written (what was written before stays);
// E_INVALIDARG for a null library or path.
HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR fullPath, LPCOLESTR helpDirectory);
