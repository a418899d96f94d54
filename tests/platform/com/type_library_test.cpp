// Type libraries: read back from a file's resource (here the test program's own, compiled from
// the fixture's .typelib), refused when missing or damaged, and registered.
#include "com/type_library_data.h"
#include "core/store_file.h"

#include <platform/errors.h>
#include <platform/host.h>
#include <platform/oleauto.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/registry_text.h>
#include <platform/resource.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The ids the fixture's type library is compiled with: the library, IPlain, IDual and the Fixture
// class.
constexpr GUID kLibrary{0x0F1E2D3C, 0x4B5A, 0x6978, {0x87, 0x96, 0xA5, 0xB4, 0xC3, 0xD2, 0xE1, 0xF0}};
constexpr GUID kPlain{0x10000000, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
constexpr GUID kDual{0x10000000, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
constexpr GUID kClass{0xC0C0C0C0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 3}};

// The test program's own path; its resources hold the type library under test.
std::wstring ProgramFile() {
    wchar_t path[MAX_PATH];
    EXPECT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    return path;
}

// Copies a BSTR and frees it. A null string reads as "<null>", so it fails the comparison with any
// expected text instead of being dereferenced.
std::wstring Take(BSTR text) {
    std::wstring taken = text ? text : L"<null>";
    SysFreeString(text);
    return taken;
}

// The attributes are copied before ReleaseTypeAttr, after which the pointer may not be used; a
// failed GetTypeAttr yields a zeroed copy.
TYPEATTR AttributesOf(ITypeInfo* info) {
    TYPEATTR* attributes = nullptr;
    EXPECT_EQ(info->GetTypeAttr(&attributes), S_OK);
    TYPEATTR copy = attributes ? *attributes : TYPEATTR{};
    info->ReleaseTypeAttr(attributes);
    return copy;
}

// Each test loads the library afresh. TearDown releases it only if the test still holds it, since
// one test hands its reference over early.
class TypeLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LoadTypeLib(ProgramFile().c_str(), &library_), S_OK); }
    void TearDown() override {
        if (library_) library_->Release();
    }
    // Returns a new reference by index, which the caller must release, or null after a failed
    // EXPECT.
    ITypeInfo* Type(UINT index) {
        ITypeInfo* info = nullptr;
        EXPECT_EQ(library_->GetTypeInfo(index, &info), S_OK);
        return info;
    }

    ITypeLib* library_ = nullptr;
};

// Checks the library's id, its version 2.10 and its three types. For each type it checks the kind,
// flags, implemented-type count, version, name and help, and that the type names this library and
// its own index as its home.
TEST_F(TypeLibraryTest, EveryKindOfTypeReadsBack) {
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library_->GetLibAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, kLibrary);
    EXPECT_EQ(attributes->wMajorVerNum, 2);
    EXPECT_EQ(attributes->wMinorVerNum, 10);
    library_->ReleaseTLibAttr(attributes);
    ASSERT_EQ(library_->GetTypeInfoCount(), 3u);

    const struct {
        GUID guid;
        TYPEKIND kind;
        WORD flags;
        WORD implemented;
        const wchar_t* name;
        const wchar_t* help;
    } types[] = {
        {kPlain, TKIND_DISPATCH, TYPEFLAG_FDISPATCHABLE, 0, L"IPlain", L"A plain interface"},
        {kDual, TKIND_DISPATCH, TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION, 0, L"IDual", L""},
        {kClass, TKIND_COCLASS, TYPEFLAG_FCANCREATE, 1, L"Fixture", L"Fixture Class"},
    };
    for (UINT i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TYPEKIND kind;
        EXPECT_EQ(library_->GetTypeInfoType(i, &kind), S_OK);
        EXPECT_EQ(kind, types[i].kind);
        ITypeInfo* info = nullptr;
        ASSERT_EQ(library_->GetTypeInfoOfGuid(types[i].guid, &info), S_OK);
        TYPEATTR type = AttributesOf(info);
        EXPECT_EQ(type.typekind, types[i].kind);
        EXPECT_EQ(type.wTypeFlags, types[i].flags);
        EXPECT_EQ(type.cImplTypes, types[i].implemented);
        EXPECT_EQ(type.wMajorVerNum, 2);
        BSTR name = nullptr, help = nullptr;
        ASSERT_EQ(library_->GetDocumentation(static_cast<INT>(i), &name, &help, nullptr, nullptr), S_OK);
        EXPECT_EQ(Take(name), types[i].name);
        EXPECT_EQ(Take(help), types[i].help);
        // Preset to 9, so only a real write of i passes.
        UINT index = 9;
        ITypeLib* containing = nullptr;
        ASSERT_EQ(info->GetContainingTypeLib(&containing, &index), S_OK);
        EXPECT_EQ(containing, library_);
        EXPECT_EQ(index, i);
        containing->Release();
        info->Release();
    }
    // Index -1 asks about the library itself. Help is passed as null and skipped, while context
    // and file, preset to non-zero sentinels, must come back as 0 and null.
    BSTR name = nullptr;
    DWORD context = 5;
    BSTR file = reinterpret_cast<BSTR>(&context);
    ASSERT_EQ(library_->GetDocumentation(-1, &name, nullptr, &context, &file), S_OK) << "only what is asked for";
    EXPECT_EQ(Take(name), L"FixtureLib");
    EXPECT_EQ(context, 0u);
    EXPECT_EQ(file, nullptr);
}

// The class at index 2 implements one type, IDual, marked default. Index 1 past it and reference 0
// are refused, and the refused lookup clears its output.
TEST_F(TypeLibraryTest, AClassLeadsToItsInterfaceOnly) {
    ITypeInfo* fixture = Type(2);
    HREFTYPE reference = 99;
    INT flags = 0;
    ASSERT_EQ(fixture->GetRefTypeOfImplType(0, &reference), S_OK);
    EXPECT_EQ(fixture->GetImplTypeFlags(0, &flags), S_OK);
    EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
    ITypeInfo* implemented = nullptr;
    ASSERT_EQ(fixture->GetRefTypeInfo(reference, &implemented), S_OK);
    EXPECT_EQ(AttributesOf(implemented).guid, kDual) << "the second interface, not the first";
    implemented->Release();

    EXPECT_EQ(fixture->GetRefTypeOfImplType(1, &reference), TYPE_E_ELEMENTNOTFOUND);
    // A non-null sentinel, so the null check shows that the call cleared it.
    ITypeInfo* other = reinterpret_cast<ITypeInfo*>(&reference);
    EXPECT_EQ(fixture->GetRefTypeInfo(0, &other), TYPE_E_ELEMENTNOTFOUND) << "a type the class does not implement";
    EXPECT_EQ(other, nullptr);
    fixture->Release();
}

// Index 3 is one past the last type, and CLSID_NULL names none. IDual has no members, so naming,
// documenting and invoking fail. GetIDsOfNames sets every id to MEMBERID_NIL, not just the first.
TEST_F(TypeLibraryTest, UnknownTypesMembersAndIndexesAreRefused) {
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&library_);
    EXPECT_EQ(library_->GetTypeInfo(3, &info), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(info, nullptr);
    info = reinterpret_cast<ITypeInfo*>(&library_);
    EXPECT_EQ(library_->GetTypeInfoOfGuid(CLSID_NULL, &info), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(info, nullptr);
    BSTR name = nullptr;
    EXPECT_EQ(library_->GetDocumentation(3, &name, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);

    ITypeInfo* dual = Type(1);
    EXPECT_EQ(dual->GetDocumentation(1, &name, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND) << "no members";
    OLECHAR member[] = L"Run";
    LPOLESTR names[] = {member, member};
    MEMBERID ids[2] = {5, 6};
    EXPECT_EQ(dual->GetIDsOfNames(names, 2, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], MEMBERID_NIL);
    EXPECT_EQ(ids[1], MEMBERID_NIL);
    EXPECT_EQ(dual->Invoke(nullptr, 0, 1, nullptr, nullptr, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    HREFTYPE reference;
    EXPECT_EQ(dual->GetRefTypeOfImplType(0, &reference), TYPE_E_ELEMENTNOTFOUND);
    dual->Release();
}

// A type information keeps its library: the library's last reference may go first.
TEST_F(TypeLibraryTest, ATypeKeepsItsLibrary) {
    // library_ is released and cleared before the info is used, so TearDown does not release it
    // again and only the info's reference keeps the library alive. GetContainingTypeLib accepts a
    // null index pointer.
    ITypeInfo* info = Type(0);
    library_->Release();
    library_ = nullptr;
    ITypeLib* containing = nullptr;
    ASSERT_EQ(info->GetContainingTypeLib(&containing, nullptr), S_OK);
    EXPECT_EQ(containing->GetTypeInfoCount(), 3u);
    containing->Release();
    EXPECT_EQ(AttributesOf(info).guid, kPlain);
    info->Release();
}

TEST(TypeLibraryLoadTest, FilesWithoutATypeLibraryAreRefused) {
    std::filesystem::create_directories(platform::DeviceFolder() / "My Documents");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // LoadTypeLib reads it.
    std::ofstream(platform::DeviceFolder() / "My Documents" / "notes.txt") << "text";
    // A file with no type library, a missing file in an existing folder and a file in a missing
    // folder are all refused the same way, with the output set to null.
    for (const wchar_t* file : {L"\\My Documents\\notes.txt", L"\\My Documents\\missing.dll",
                                L"\\Program Files\\Orvik Pursa\\Missing.dll"}) {
        ITypeLib* library = reinterpret_cast<ITypeLib*>(&file);
        EXPECT_EQ(LoadTypeLib(file, &library), TYPE_E_CANTLOADLIBRARY);
        EXPECT_EQ(library, nullptr);
    }
    ITypeLib* library = nullptr;
    // A null path or a null output pointer counts as an invalid argument.
    EXPECT_EQ(LoadTypeLib(nullptr, &library), E_INVALIDARG);
    EXPECT_EQ(LoadTypeLib(ProgramFile().c_str(), nullptr), E_INVALIDARG);
}

// The fixture's resource with one damage after another: each is refused, none is read past its end.
TEST(TypeLibraryLoadTest, DamagedResourcesAreRefused) {
    // The raw TYPELIB resource 1 is copied, so each damage below changes a private copy.
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), L"TYPELIB");
    ASSERT_NE(found, nullptr);
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    const std::vector<BYTE> good(data, data + SizeofResource(nullptr, found));
    platform::com::LibraryData library;
    ASSERT_TRUE(platform::com::ReadTypeLibrary(good.data(), good.size(), &library));

    // Every cut short, each in a buffer of exactly its length. The block ends in the class's help
    // text and two bytes of padding, which a cut may take away without harm.
    ASSERT_EQ(good[good.size() - 1] | good[good.size() - 2], 0);
    // Each length from 0 to size - 3 must fail. Each cut is copied into a vector of exactly that
    // length, so any read beyond the length leaves the buffer.
    for (std::size_t length = 0; length + 2 < good.size(); ++length) {
        std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(platform::com::ReadTypeLibrary(cut.data(), cut.size(), &library)) << length;
    }
    // The class's one implemented interface: its index follows the class's id and the count.
    std::size_t classAt = 0;
    while (classAt + 4 <= good.size() && std::memcmp(good.data() + classAt, &kClass.Data1, 4) != 0) ++classAt;
    // The ASSERT keeps every index used below inside the buffer.
    ASSERT_LT(classAt + 20, good.size());
    // The 16-byte id comes first, then a 2-byte count, so an id found at byte 200 puts the
    // implemented index at byte 218.
    const std::size_t implementedAt = classAt + 16 + 2;
    const std::size_t firstKindAt = 92;  // after the header, "FixtureLib" and its help text
    // The ASSERT confirms the assumed layout before that byte is damaged.
    ASSERT_EQ(good[firstKindAt], TKIND_DISPATCH);
    const struct {
        const char* what;
        std::size_t at;
        BYTE value;
    } damages[] = {
        {"another form", 3, '2'},
        {"an unknown kind", firstKindAt, 9},
        {"an interface of no type", implementedAt, 3},
        {"a class as the interface", implementedAt, 2},
        {"a count of more types than bytes", 24, 0xFF},
    };
    // Each damage changes one byte of a fresh copy of the good data, so each case carries exactly
    // one fault.
    for (const auto& d : damages) {
        std::vector<BYTE> damaged = good;
        damaged[d.at] = d.value;
        EXPECT_FALSE(platform::com::ReadTypeLibrary(damaged.data(), damaged.size(), &library)) << d.what;
    }
}

// The store refuses every write of a value, as a full or failing store would.
class RefusedValueWrites {
public:
    // While the object lives, an SQLite authorizer on the object store refuses writes of values.
    // Installing and removing it both happen under the store's lock, and the destructor removes it
    // again.
    RefusedValueWrites() {
        std::lock_guard guard(platform::core::StoreLock());
        sqlite3_set_authorizer(platform::core::ObjectStore(), &Refuse, nullptr);
    }
    ~RefusedValueWrites() {
        std::lock_guard guard(platform::core::StoreLock());
        sqlite3_set_authorizer(platform::core::ObjectStore(), nullptr, nullptr);
    }

private:
    // Denies only inserts and updates on the table "registry_values". Writes to other tables and
    // every other action pass, and a null table name never matches.
    static int Refuse(void*, int action, const char* table, const char*, const char*, const char*) {
        bool write = action == SQLITE_INSERT || action == SQLITE_UPDATE;
        return write && table && std::strcmp(table, "registry_values") == 0 ? SQLITE_DENY : SQLITE_OK;
    }
};

std::wstring ClassesText(const std::wstring& key, const wchar_t* name = nullptr) {
    HKEY opened;
    std::wstring text = L"<none>";
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return text;
    platform::RegQueryText(opened, name, 260, &text);
    RegCloseKey(opened);
    return text;
}

// Version 2.10 is written as "2.a", with the minor number in hexadecimal. Both dispatch interfaces
// get an Interface key naming the library and version, and the class gets none.
TEST_F(TypeLibraryTest, RegisteringWritesTheLibraryAndItsDispatchInterfaces) {
    ASSERT_EQ(RegisterTypeLib(library_, L"\\Program Files\\Orvik Pursa\\Fixture.dll", nullptr), S_OK);
    const std::wstring version = L"TypeLib\\" + platform::GuidText(kLibrary) + L"\\2.a";  // hexadecimal
    EXPECT_EQ(ClassesText(version), L"Fixture Type Library");
    EXPECT_EQ(ClassesText(version + L"\\0\\win32"), L"\\Program Files\\Orvik Pursa\\Fixture.dll");
    EXPECT_EQ(ClassesText(version + L"\\FLAGS"), L"0");
    // With no help folder given, HELPDIR holds an empty text.
    EXPECT_EQ(ClassesText(version + L"\\HELPDIR"), L"");
    for (const auto& [guid, name] : {std::pair{kPlain, L"IPlain"}, std::pair{kDual, L"IDual"}}) {
        const std::wstring key = L"Interface\\" + platform::GuidText(guid);
        EXPECT_EQ(ClassesText(key), name);
        EXPECT_EQ(ClassesText(key + L"\\TypeLib"), platform::GuidText(kLibrary));
        EXPECT_EQ(ClassesText(key + L"\\TypeLib", L"Version"), L"2.a");
    }
    EXPECT_EQ(ClassesText(L"Interface\\" + platform::GuidText(kClass)), L"<none>") << "a class is no interface";

    EXPECT_EQ(RegisterTypeLib(nullptr, L"\\x.dll", nullptr), E_INVALIDARG);
    EXPECT_EQ(RegisterTypeLib(library_, nullptr, nullptr), E_INVALIDARG);
    // From here to the end of the test, value writes are refused, and registering reports
    // TYPE_E_REGISTRYACCESS.
    RefusedValueWrites refused;
    EXPECT_EQ(RegisterTypeLib(library_, L"\\Other.dll", L"\\Help"), TYPE_E_REGISTRYACCESS);
}

}  // namespace
