// Type libraries loaded from a file's "TYPELIB" resource, and their type information.
#include "com/type_library_data.h"

#include "resources/resource_store.h"

#include <platform/oleauto.h>
#include <platform/runtime.h>

#include <atomic>
#include <memory>
#include <new>

namespace platform::com {

namespace {

// Hands out a name and a help text as new BSTRs, for the pointers given; nothing on failure.
HRESULT Document(const std::wstring& name, const std::wstring& help, BSTR* nameOut, BSTR* helpOut, DWORD* context,
                 BSTR* helpFile) {
    // Both copies are made before any out-pointer is written, so a failure leaves the caller's
    // pointers as they were; a null out-pointer skips its copy. There is no help file or help
    // context, hence 0 and null.
    BSTR nameCopy = nullptr, helpCopy = nullptr;
    if (nameOut && !(nameCopy = SysAllocString(name.c_str()))) return E_OUTOFMEMORY;
    if (helpOut && !(helpCopy = SysAllocString(help.c_str()))) {
        // The name copy has not been handed out yet, so it is freed here; when nameOut was null it
        // is still null, which SysFreeString accepts.
        SysFreeString(nameCopy);
        return E_OUTOFMEMORY;
    }
    if (nameOut) *nameOut = nameCopy;
    if (helpOut) *helpOut = helpCopy;
    if (context) *context = 0;
    if (helpFile) *helpFile = nullptr;
    return S_OK;
}

class TypeLibrary;

// One type of a library. It lives as long as its library, so its references are the library's.
class TypeInfo final : public ITypeInfo {
public:
    // Reads its own TypeData through the library, so the library's data must already be in place
    // when a TypeInfo is built.
    TypeInfo(TypeLibrary& library, UINT index);

    // Answers only IUnknown and ITypeInfo; the reference taken lands on the library's count.
    HRESULT QueryInterface(REFIID iid, void** object) noexcept override {
        if (!object) return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_ITypeInfo) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<ITypeInfo*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() noexcept override;
    ULONG Release() noexcept override;

    // Hands out a heap copy of the attributes built in the constructor; the caller gives it back
    // through ReleaseTypeAttr, which deletes it.
    HRESULT GetTypeAttr(TYPEATTR** attributes) noexcept override {
        if (!attributes) return E_INVALIDARG;
        *attributes = new (std::nothrow) TYPEATTR(attributes_);
        return *attributes ? S_OK : E_OUTOFMEMORY;
    }
    void ReleaseTypeAttr(TYPEATTR* attributes) noexcept override { delete attributes; }

    // The index is a position in this type's list of implemented interfaces, e.g. index 0 of a
    // class whose first entry names type 3 yields reference 3.
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* reference) noexcept override {
        if (!reference) return E_INVALIDARG;
        if (index >= Data().implemented.size()) return TYPE_E_ELEMENTNOTFOUND;
        *reference = Data().implemented[index].type;  // a reference is the type's index in the library
        return S_OK;
    }
    HRESULT GetImplTypeFlags(UINT index, INT* flags) noexcept override {
        if (!flags) return E_INVALIDARG;
        if (index >= Data().implemented.size()) return TYPE_E_ELEMENTNOTFOUND;
        *flags = Data().implemented[index].flags;
        return S_OK;
    }
    HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** info) noexcept override;
    HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) noexcept override;

    // Types here describe no members, so every name is unknown and each id is set to MEMBERID_NIL.
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) noexcept override {
        if (count > 0 && (!names || !ids)) return E_INVALIDARG;
        for (UINT i = 0; i < count; ++i) ids[i] = MEMBERID_NIL;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(void*, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) noexcept override {
        return DISP_E_MEMBERNOTFOUND;
    }
    // Only the type itself is documented; any member id other than MEMBERID_NIL fails.
    HRESULT GetDocumentation(MEMBERID member, BSTR* name, BSTR* help, DWORD* context, BSTR* file) noexcept override {
        if (member != MEMBERID_NIL) return TYPE_E_ELEMENTNOTFOUND;
        return Document(Data().name, Data().help, name, help, context, file);
    }

private:
    // Looked up on each call by index into the library's const data, which never changes after
    // construction, so the reference returned stays valid for the library's life.
    const TypeData& Data() const;

    // The library owns this object through infos_, so the reference outlives it.
    TypeLibrary& library_;
    UINT index_;
    TYPEATTR attributes_;
};

class TypeLibrary final : public ITypeLib {
public:
    // data_ is moved in before the body runs, and only then are the TypeInfo objects created,
    // because their constructors read it. The library attributes use 0 for the locale and the
    // flags.
    explicit TypeLibrary(LibraryData data) : data_(std::move(data)) {
        attributes_ = TLIBATTR{data_.guid, 0, data_.major, data_.minor, 0};
        for (UINT i = 0; i < data_.types.size(); ++i) infos_.push_back(std::make_unique<TypeInfo>(*this, i));
    }

    HRESULT QueryInterface(REFIID iid, void** object) noexcept override {
        if (!object) return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_ITypeLib) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<ITypeLib*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() noexcept override { return ++references_; }
    // The count starts at 1 for the creator; the value this decrement leaves decides deletion, so
    // only the last Release deletes, and the private destructor keeps any other code from
    // deleting.
    ULONG Release() noexcept override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    UINT GetTypeInfoCount() noexcept override { return static_cast<UINT>(infos_.size()); }
    // The returned TypeInfo shares the library's count, so the AddRef on the library is what keeps
    // the pointer valid until the caller's Release.
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) noexcept override {
        if (!info) return E_INVALIDARG;
        *info = nullptr;
        if (index >= infos_.size()) return TYPE_E_ELEMENTNOTFOUND;
        *info = infos_[index].get();
        AddRef();
        return S_OK;
    }
    HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) noexcept override {
        if (!kind) return E_INVALIDARG;
        if (index >= infos_.size()) return TYPE_E_ELEMENTNOTFOUND;
        *kind = data_.types[index].kind;
        return S_OK;
    }
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) noexcept override {
        if (!info) return E_INVALIDARG;
        // A linear search by GUID; with duplicate GUIDs the lowest index wins.
        for (UINT i = 0; i < data_.types.size(); ++i)
            if (data_.types[i].guid == guid) return GetTypeInfo(i, info);
        *info = nullptr;
        return TYPE_E_ELEMENTNOTFOUND;
    }
    // A heap copy built from the attributes made in the constructor; ReleaseTLibAttr deletes it.
    HRESULT GetLibAttr(TLIBATTR** attributes) noexcept override {
        if (!attributes) return E_INVALIDARG;
        *attributes = new (std::nothrow) TLIBATTR(attributes_);
        return *attributes ? S_OK : E_OUTOFMEMORY;
    }
    void ReleaseTLibAttr(TLIBATTR* attributes) noexcept override { delete attributes; }
    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* help, DWORD* context, BSTR* file) noexcept override {
        // Index -1 documents the library itself; any other negative index fails.
        if (index == -1) return Document(data_.name, data_.help, name, help, context, file);
        if (index < 0 || static_cast<UINT>(index) >= infos_.size()) return TYPE_E_ELEMENTNOTFOUND;
        return infos_[static_cast<UINT>(index)]->GetDocumentation(MEMBERID_NIL, name, help, context, file);
    }

    // Read by each TypeInfo to reach its TypeData and the library version.
    const LibraryData& Data() const { return data_; }

private:
    ~TypeLibrary() = default;

    std::atomic<ULONG> references_{1};
    const LibraryData data_;
    TLIBATTR attributes_;
    std::vector<std::unique_ptr<TypeInfo>> infos_;  // their addresses are handed out: never moved
};

// Built once; the implemented count survives the WORD cast because ReadTypeLibrary reads that
// count as a WORD, and the version numbers come from the library.
TypeInfo::TypeInfo(TypeLibrary& library, UINT index) : library_(library), index_(index) {
    const TypeData& type = Data();
    attributes_ = TYPEATTR{type.guid,
                           0,
                           type.kind,
                           0,
                           0,
                           static_cast<WORD>(type.implemented.size()),
                           type.flags,
                           library.Data().major,
                           library.Data().minor};
}

const TypeData& TypeInfo::Data() const { return library_.Data().types[index_]; }

// No count of its own: each reference to a TypeInfo is a reference to its library, which deletes
// every TypeInfo along with itself.
ULONG TypeInfo::AddRef() noexcept { return library_.AddRef(); }
ULONG TypeInfo::Release() noexcept { return library_.Release(); }

// ReadTypeLibrary keeps every implemented index below the type count, so the library lookup for a
// listed reference succeeds.
HRESULT TypeInfo::GetRefTypeInfo(HREFTYPE reference, ITypeInfo** info) noexcept {
    if (!info) return E_INVALIDARG;
    // Only the references this type hands out are good here.
    for (const ImplementedInterface& entry : Data().implemented)
        if (entry.type == reference) return library_.GetTypeInfo(reference, info);
    *info = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfo::GetContainingTypeLib(ITypeLib** library, UINT* index) noexcept {
    if (!library) return E_INVALIDARG;
    // The reference is taken before the pointer is handed out; index, when given, receives this
    // type's position in the library.
    library_.AddRef();
    *library = &library_;
    if (index) *index = index_;
    return S_OK;
}

}  // namespace

}  // namespace platform::com

HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** library) {
    using namespace platform::resources;
    if (!library) return E_INVALIDARG;
    *library = nullptr;
    // The out-pointer is cleared first so every later failure leaves null in it.
    if (!file) return E_INVALIDARG;
    try {
        // keep holds the module's resources alive while entry->data is parsed; ReadTypeLibrary
        // copies everything into data, so nothing refers to the resource after this block.
        std::shared_ptr<const ModuleResources> keep;
        const platform::ResourceTable* table = TableOfFile(file, &keep);
        const platform::ResourceEntry* entry =
            table ? FindEntry(*table, KeyOf(L"TYPELIB"), ResourceKey{true, 1, {}}) : nullptr;
        platform::com::LibraryData data;
        // A file without a resource table, a table without the entry, or damaged bytes all give
        // TYPE_E_CANTLOADLIBRARY.
        if (!entry || !platform::com::ReadTypeLibrary(entry->data, entry->size, &data)) return TYPE_E_CANTLOADLIBRARY;
        *library = new platform::com::TypeLibrary(std::move(data));
        // The library was created with one reference, which the caller now owns.
        return S_OK;
    } catch (const std::bad_alloc&) {
        // Allocation failures while parsing or while building the TypeInfo objects come out here.
        return E_OUTOFMEMORY;
    }
}
