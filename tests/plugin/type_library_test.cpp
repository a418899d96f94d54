// What each module carries in its file besides its code: the type library through which its
// object describes itself, and its version.
#include "new_menu_fixture.h"

#include <platform/newmenu.h>
#include <platform/oleauto.h>
#include <platform/resource.h>

#include <algorithm>
#include <iterator>

namespace {

// A BSTR's text, freed.
std::wstring Take(BSTR text) {
    // A null BSTR becomes the text "<null>", so a missing name fails the comparison visibly
    // instead of matching an empty expectation; the string is freed either way.
    std::wstring taken = text ? text : L"<null>";
    SysFreeString(text);
    return taken;
}

std::pair<std::wstring, std::wstring> NameAndHelp(ITypeInfo* info) {
    BSTR name = nullptr, help = nullptr;
    EXPECT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr), S_OK);
    return {Take(name), Take(help)};
}

// Returns a copy of the attributes, so the caller still has valid fields after ReleaseTypeAttr
// gives the original back; a failed call yields a zeroed TYPEATTR.
TYPEATTR AttributesOf(ITypeInfo* info) {
    TYPEATTR* attributes = nullptr;
    EXPECT_EQ(info->GetTypeAttr(&attributes), S_OK);
    TYPEATTR copy = attributes ? *attributes : TYPEATTR{};
    info->ReleaseTypeAttr(attributes);
    return copy;
}

TEST_F(NewMenuTest, TheObjectDescribesItselfThroughTheModulesTypeLibrary) {
    for (const auto& b : kItemBuilds) {
        SCOPED_TRACE(b.name);
        ItemModule module(b.module);
        IClassFactory* factory = nullptr;
        ASSERT_EQ(module.GetClassObject(Guid(b.clsid), IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        IDispatch* dispatch = nullptr;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
        // The factory is released as soon as the instance exists; from here the dispatch object
        // alone keeps the module in use.
        factory->Release();

        // Preset to 9 so that the expected 1 shows GetTypeInfoCount really wrote it.
        UINT count = 9;
        EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 1u);
        // Preloaded with a non-null pointer so the next check proves the failing call clears the
        // out parameter to null.
        ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&count);
        // With a count of 1, index 1 is one past the only type info and must be refused.
        EXPECT_EQ(dispatch->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
        EXPECT_EQ(info, nullptr);
        ASSERT_EQ(dispatch->GetTypeInfo(0, 0, &info), S_OK);

        // The automation interface: dual, with the build's id and names, and no members.
        TYPEATTR type = AttributesOf(info);
        EXPECT_EQ(type.guid, Guid(b.automationInterface));
        EXPECT_EQ(type.typekind, TKIND_DISPATCH);
        EXPECT_EQ(type.wTypeFlags & TYPEFLAG_FDUAL, TYPEFLAG_FDUAL);
        // No functions and no variables: the interface declares no members of its own.
        EXPECT_EQ(type.cFuncs + type.cVars, 0);
        EXPECT_EQ(NameAndHelp(info),
                  std::make_pair(std::wstring(b.interfaceName), b.interfaceName + std::wstring(L" Interface")));

        // Its library, which describes the class with that interface as its default.
        ITypeLib* library = nullptr;
        // The containing library is fetched before the interface's type info is released; the
        // library holds its own reference.
        ASSERT_EQ(info->GetContainingTypeLib(&library, nullptr), S_OK);
        info->Release();
        BSTR name = nullptr, help = nullptr;
        // Index -1 asks for the documentation of the library itself rather than one of its types.
        ASSERT_EQ(library->GetDocumentation(-1, &name, &help, nullptr, nullptr), S_OK);
        EXPECT_EQ(Take(name), b.libraryName);
        EXPECT_EQ(Take(help), b.libraryHelp);
        TLIBATTR* attributes = nullptr;
        ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
        EXPECT_EQ(attributes->guid, Guid(b.typeLibrary));
        EXPECT_EQ(attributes->wMajorVerNum, 1);
        EXPECT_EQ(attributes->wMinorVerNum, 0);
        library->ReleaseTLibAttr(attributes);
        ITypeInfo* coclass = nullptr;
        ASSERT_EQ(library->GetTypeInfoOfGuid(Guid(b.clsid), &coclass), S_OK);
        library->Release();
        EXPECT_EQ(AttributesOf(coclass).typekind, TKIND_COCLASS);
        EXPECT_EQ(NameAndHelp(coclass),
                  std::make_pair(std::wstring(b.className), b.className + std::wstring(L" Class")));
        HREFTYPE reference = 0;
        INT flags = 0;
        // The coclass's first implemented type must carry the default flag and resolve to the
        // build's automation interface.
        ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &reference), S_OK);
        EXPECT_EQ(coclass->GetImplTypeFlags(0, &flags), S_OK);
        EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
        ITypeInfo* implemented = nullptr;
        ASSERT_EQ(coclass->GetRefTypeInfo(reference, &implemented), S_OK);
        EXPECT_EQ(AttributesOf(implemented).guid, Guid(b.automationInterface));
        implemented->Release();
        coclass->Release();

        // Through the object: no name is known and no member can be called.
        OLECHAR member[] = L"InitNew";
        LPOLESTR names[] = {member};
        // Preset to 7 so the test can see that a failed lookup overwrites it with DISPID_UNKNOWN.
        DISPID id = 7;
        EXPECT_EQ(dispatch->GetIDsOfNames(CLSID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
        EXPECT_EQ(id, DISPID_UNKNOWN);
        // Flags value 1 is DISPATCH_METHOD; calling dispatch id 1 must find no member.
        EXPECT_EQ(dispatch->Invoke(1, CLSID_NULL, 0, 1, nullptr, nullptr, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
        dispatch->Release();
        // Every interface obtained from the module has been released by now, so S_OK shows the
        // type information handed out keeps no hold on the module.
        EXPECT_EQ(module.CanUnloadNow(), S_OK) << "the type information holds nothing of the module";
    }
}

std::wstring VersionText(const std::vector<BYTE>& block, const std::wstring& name) {
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), (L"\\StringFileInfo\\040904b0\\" + name).c_str(), &value, &length) || length == 0)
        return L"<none>";
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

// The version is read from the module file, which need not be loaded.
TEST_F(NewMenuTest, EachModuleFileCarriesItsVersion) {
    for (const auto& b : kItemBuilds) {
        SCOPED_TRACE(b.name);
        DWORD size = GetFileVersionInfoSizeW(b.module, nullptr);
        ASSERT_GT(size, 0u);
        std::vector<BYTE> block(size);
        ASSERT_TRUE(GetFileVersionInfoW(b.module, 0, size, block.data()));
        const wchar_t* names[] = {L"FileDescription", L"InternalName", L"OriginalFilename", L"ProductName"};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(VersionText(block, names[i]), b.versionTexts[i]) << i;
        EXPECT_EQ(VersionText(block, L"FileVersion"), L"1, 0, 0, 1");
        EXPECT_EQ(VersionText(block, L"ProductVersion"), L"1, 0, 0, 1");
        EXPECT_EQ(VersionText(block, L"OLESelfRegister"), L"") << "the module registers itself";
        LPVOID value = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
        EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
        EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);
        EXPECT_EQ(fixed->dwFileType, 2u) << "a module, not a program";
    }
    EXPECT_EQ(GetModuleHandleW(kIncomeItem.module), nullptr) << "read, not loaded";
    EXPECT_EQ(GetFileVersionInfoSizeW(L"\\Program Files\\Orvik Pursa\\Missing.dll", nullptr), 0u);
    // Read straight after the failing size query so no other call can overwrite the error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A loaded module's handle finds its own resources, and only those.
TEST_F(NewMenuTest, AModuleHandleFindsTheModulesResources) {
    ItemModule module(kExpenseItem.module);
    HMODULE handle = GetModuleHandleW(kExpenseItem.module);
    HRSRC found = FindResourceW(handle, MAKEINTRESOURCEW(1), L"typelib");
    ASSERT_NE(found, nullptr);
    ASSERT_GT(SizeofResource(handle, found), 4u);
    // The type library resource must begin with the four-byte marker that the damage test alters.
    EXPECT_EQ(std::string(static_cast<const char*>(LockResource(LoadResource(handle, found))), 4), "PTL1");
    // A null module handle resolves against the program, which does not hold this resource.
    EXPECT_EQ(LoadResource(nullptr, found), nullptr) << "not the program's";
    EXPECT_NE(FindResourceW(handle, MAKEINTRESOURCEW(1), RT_VERSION), nullptr);
    EXPECT_EQ(FindResourceW(handle, MAKEINTRESOURCEW(1), RT_STRING), nullptr);
    // The failed lookup reports that the module has no resource of the string type at all.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

// A module file whose type library is damaged: the library does not load, the registration
// fails and leaves neither menu item nor class, and the version still reads.
TEST_F(NewMenuTest, ADamagedTypeLibraryIsRefusedAndRegistersNothing) {
    namespace fs = std::filesystem;
    const fs::path installed = platform::ProgramFolder() / kIncomeItem.hostFile;
    std::string image;
    {
        std::ifstream in(installed, std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t magic = image.find("PTL1");
    ASSERT_NE(magic, std::string::npos);
    // Overwriting the marker's fourth byte leaves the version resource and the rest of the file
    // untouched.
    image[magic + 3] = 'X';
    // A new file, not the old one rewritten: a loaded copy keeps its own.
    fs::remove(installed);
    std::ofstream(installed, std::ios::binary) << image;

    ITypeLib* library = reinterpret_cast<ITypeLib*>(&image);
    // The out pointer starts out non-null so the next check shows the refusal clears it.
    EXPECT_EQ(LoadTypeLib(kIncomeItem.module, &library), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(library, nullptr);
    EXPECT_TRUE(FAILED(platform::RegisterServerModule(kIncomeItem.module)));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::wstring(L"Software\\Microsoft\\Shell\\Extensions\\NewMenu\\") +
                                                   kIncomeItem.clsid));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kIncomeItem.clsid));
    // The version resource was not touched, so it still reads from the damaged file.
    EXPECT_GT(GetFileVersionInfoSizeW(kIncomeItem.module, nullptr), 0u);
}

}  // namespace
