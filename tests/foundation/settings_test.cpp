/*
 * Exercises CeRegKey in its two modes. Built with 1 it works on the registry; built with 0 and a
 * path it works on a settings text file, held in a CeRegStore that key objects naming the same
 * file share. Registry tests cover creating keys, reading, writing and deleting values, buffer
 * sizes, counts, enumeration, and the stand-alone calls that take a root and path. File tests
 * cover parsing UTF-16 and 8-bit text, writing it back, and merging a save with what another
 * writer put on disk. They also cover failed saves, repeated names, root-qualified section names,
 * and copying between file and registry.
 */
#include "device_files.h"

#include <foundation/CeRegKey.h>
#include <foundation/CeRegStore.h>

#include <foundation/CeFile.h>

#include <platform/platform.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixtures::ReadBytes;
using fixtures::Utf16;
using fixtures::WriteBytes;

class CeRegKeyTest : public fixtures::FreshDeviceTest {};
class CeRegStoreTest : public fixtures::FreshDeviceTest {};

// Written in capitals while other calls name the same key in mixed case, which works only because
// key paths match without regard to case.
const wchar_t kPursa[] = L"SOFTWARE\\ORVIK\\PURSA";

// Copies the names and deletes the list, since ListSubkeys and ListValues hand a new list to the
// caller.
std::vector<std::wstring> Names(CeList<wchar_t*>* list) {
    std::vector<std::wstring> out;
    for (LONG i = 0; i < list->GetCount(); ++i) out.push_back(*list->GetAt(i));
    delete list;
    return out;
}

// --- Registry mode ---

TEST_F(CeRegKeyTest, TypicalUseAgainstTheRegistry) {
    // Argument 1 puts the key in registry mode. Create returns 0 on success and sets disposition
    // to 1 for a new key and 2 for an existing one.
    CeRegKey key(1);
    DWORD disposition = 0;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kPursa, &disposition), 0);
    EXPECT_EQ(disposition, 1u);
    DWORD value = 77;
    // Key methods return the Win32 code negated, such as -2 for a missing value or -234 for a
    // buffer too small, and leave the output as it was.
    EXPECT_EQ(key.QueryDword(L"LocType", &value), -2);  // first start: missing
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(key.SetDword(L"LocType", 2), 0);
    EXPECT_EQ(key.SetString(L"DB File", L"\\My Documents\\f\u00FCr.QLXDB"), 0);
    key.Close();

    CeRegKey again(1);
    ASSERT_EQ(again.Create(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa", &disposition), 0);
    EXPECT_EQ(disposition, 2u);
    EXPECT_EQ(again.QueryDword(L"loctype", &value), 0);  // names without regard to case
    EXPECT_EQ(value, 2u);
    wchar_t text[200];
    // Size 0 stands for 200 characters, the length of text.
    EXPECT_EQ(again.QueryString(L"DB File", text, 0), 0);
    EXPECT_EQ(std::wstring(text), L"\\My Documents\\f\u00FCr.QLXDB");
    DWORD type = 0;
    EXPECT_EQ(again.QueryType(L"DB File", &type), 0);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(again.DeleteValue(L"DB File"), 0);
    EXPECT_EQ(again.DeleteValue(L"DB File"), -2);
}

TEST_F(CeRegKeyTest, TextsAndTheirBuffers) {
    CeRegKey key(1);
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kPursa, nullptr), 0);
    EXPECT_EQ(key.SetString(L"Empty", L""), 0);
    EXPECT_EQ(key.SetString(L"Null", nullptr), 0);  // stored as the empty text
    EXPECT_EQ(CeRegQueryStringAt(HKEY_CURRENT_USER, kPursa, L"Null", nullptr, 0), 0);  // it exists
    wchar_t text[8] = L"junk";
    EXPECT_EQ(key.QueryString(L"Null", text, 8), 0);
    EXPECT_EQ(std::wstring(text), L"");

    std::wstring longText(250, L'x');
    EXPECT_EQ(key.SetString(L"Long", longText.c_str()), 0);
    wchar_t small[200];
    EXPECT_EQ(key.QueryString(L"Long", small, 0), -234);  // 0 offers 200 characters
    wchar_t big[251];
    // 250 characters and the terminator need 251.
    EXPECT_EQ(key.QueryString(L"Long", big, 251), 0);
    EXPECT_EQ(std::wstring(big), longText);

    // Sizes count 16-bit units: a character beyond U+FFFF takes two of them.
    EXPECT_EQ(key.SetString(L"Wide", L"a\U0001F600b"), 0);
    EXPECT_EQ(key.QueryString(L"Wide", text, 8), 0);
    EXPECT_EQ(std::wstring(text), L"a\U0001F600b");
    EXPECT_EQ(key.QueryString(L"Wide", text, 4), -234);  // four units and the terminator
}

TEST_F(CeRegKeyTest, HandlesAndResults) {
    CeRegKey key(1);
    DWORD value;
    EXPECT_LT(key.QueryDword(L"x", &value), 0);  // closed: the platform refuses the handle
    key.Close();
    key.Close();
    // Open returns 1 or 0, unlike Create's 0 on success, and it fails on a missing key.
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, L"Software\\Missing"), 0);
    // Create makes each missing key on the path.
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa\\Sub", nullptr), 0);
    key.SetDword(L"a", 1);
    key.SetDword(L"b", 2);
    EXPECT_EQ(key.Create(HKEY_CURRENT_USER, kPursa, nullptr), 0);  // closes the open key first
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kPursa), 1);
    EXPECT_EQ(key.GetSubkeyCount(), 1);
    EXPECT_EQ(Names(key.ListSubkeys()), (std::vector<std::wstring>{L"Sub"}));
    // GetValueCountOf also leaves the key on the path it was given, so the values listed next, and
    // the enumerations after them, are those of Sub.
    EXPECT_EQ(key.GetValueCountOf(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa\\Sub"), 2);
    EXPECT_EQ(Names(key.ListValues()), (std::vector<std::wstring>{L"a", L"b"}));
    wchar_t name[200];
    // Enumeration codes come back plain, not negated: index 2 is past the two values, and Sub has
    // no subkeys.
    EXPECT_EQ(key.EnumValue(2, name, 0), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(key.EnumKey(0, name, 0), ERROR_NO_MORE_ITEMS);
    // DeleteKey removes the whole tree under the path, so the key below it no longer opens.
    EXPECT_EQ(key.DeleteKey(HKEY_CURRENT_USER, L"Software\\Orvik"), 0);
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kPursa), 0);
}

TEST_F(CeRegKeyTest, StandAloneCallsReturnPlainCodes) {
    // The stand-alone calls take root and path each time and return plain Win32 codes, such as
    // ERROR_FILE_NOT_FOUND for a missing key or value.
    EXPECT_EQ(CeRegSetDwordAt(HKEY_CURRENT_USER, kPursa, L"Dirty", 1), 0);
    DWORD value = 0;
    EXPECT_EQ(CeRegQueryDwordAt(HKEY_CURRENT_USER, kPursa, L"Dirty", &value), 0);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(CeRegQueryDwordAt(HKEY_CURRENT_USER, L"Software\\None", L"Dirty", &value), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CeRegSetStringAt(HKEY_CURRENT_USER, kPursa, L"Language", L"Deutsch"), 0);
    wchar_t text[400];
    EXPECT_EQ(CeRegQueryStringAt(HKEY_CURRENT_USER, kPursa, L"Language", text, 400), 0);
    EXPECT_EQ(std::wstring(text), L"Deutsch");
    DWORD values = 0, subkeys = 9;
    // The counts asked for are written, so 9 becomes 0.
    EXPECT_EQ(CeRegQueryKeyInfo(HKEY_CURRENT_USER, kPursa, nullptr, nullptr, nullptr, &subkeys, &values), 0);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(subkeys, 0u);
    // Subkey names come back as stored, in capitals.
    EXPECT_EQ(CeRegEnumSubkey(HKEY_CURRENT_USER, L"SOFTWARE\\ORVIK", text, 75, 0), 0);
    EXPECT_EQ(std::wstring(text), L"PURSA");
    EXPECT_EQ(CeRegDeleteValueAt(HKEY_CURRENT_USER, kPursa, L"Dirty"), 0);
    EXPECT_EQ(CeRegDeleteValueAt(HKEY_CURRENT_USER, kPursa, L"Dirty"), ERROR_FILE_NOT_FOUND);
}

// --- The settings text format ---

std::string Line(const std::string& ascii) { return Utf16(ascii + "\r\n"); }

TEST_F(CeRegStoreTest, ReadsTheTextFormat) {
    // Lines before the first section belong to none, and a header is trimmed of spaces. Names and
    // values may go without quotes, and the dword: prefix is hex in any case, even inside quotes,
    // giving 0 with no digits. Only the outer quotes come off a value, and a line without an
    // equals sign, or one too long, is dropped.
    WriteBytes("lang.txt", "\xFF\xFE" + Utf16(
        "ignored=\"before any section\"\n"
        "  [strings]  \r\n"
        "\"100\"=\"Hello\"\n"
        "101=dword:1A\n"
        "\"102\"=DWORD:ffffffff\n"
        "103=dword:\n"
        "\"104\"=\"dword:10\"\n"
        "\"105\"=\"a\"b\"\n"
        "\"x\" =y\n"
        "=empty name\n"
        "no equals sign\n"
        "\"106\"=\"\n"
        "\"107\"=\"" + std::string(9000, 'L') + "\"\n"  // longer than a line may be: skipped
        "[abc\n"
        "[]\n"
        "[strings]\n"
        "\"100\"=\"second section\"\n"));
    CeRegStore store(L"\\lang.txt", 0);
    // There are four keys: the first [strings], the two odd headers, and the second [strings] as a
    // key of its own.
    ASSERT_EQ(store.GetKeyCount(), 4);
    EXPECT_EQ(std::wstring(store.KeyAt(1)->name), L"ab");
    EXPECT_EQ(std::wstring(store.KeyAt(2)->name), L"");
    CeRegKeyRecord* strings = store.KeyAt(0);
    struct Expect {
        const wchar_t* name;
        DWORD type;
        ULONG_PTR number;
        const wchar_t* text;
    };
    // Nine values remain: 0x1A is 26, a name with a space before the equals sign keeps its quotes
    // and space, and an empty name is kept.
    const Expect values[] = {
        {L"100", REG_SZ, 0, L"Hello"},      {L"101", REG_DWORD, 26, nullptr},
        {L"102", REG_DWORD, 0xFFFFFFFF, nullptr}, {L"103", REG_DWORD, 0, nullptr},
        {L"104", REG_DWORD, 16, nullptr},   {L"105", REG_SZ, 0, L"a\"b"},
        {L"\"x\" ", REG_SZ, 0, L"y"},       {L"", REG_SZ, 0, L"empty name"},
        {L"106", REG_SZ, 0, L""},
    };
    ASSERT_EQ(strings->values.GetCount(), static_cast<LONG>(std::size(values)));
    for (const auto& e : values) {
        CeRegValueRecord* v = strings->Value(e.name);
        ASSERT_NE(v, nullptr) << e.name;
        EXPECT_EQ(v->type, e.type) << e.name;
        // Texts are compared as text, numbers through the record's data field.
        if (e.text) EXPECT_EQ(std::wstring(v->Text()), e.text) << e.name;
        else EXPECT_EQ(v->data, e.number) << e.name;
    }
    // Lookups find the first of two sections of one name.
    CeRegKey key(0, L"\\lang.txt", 0);
    EXPECT_EQ(key.CreateSection(L"STRINGS"), 0);
    wchar_t text[16];
    EXPECT_EQ(key.QueryString(L"100", text, 16), 0);
    EXPECT_EQ(std::wstring(text), L"Hello");
    EXPECT_EQ(key.QueryString(L"999", text, 16), E_FAIL);
    EXPECT_EQ(key.QueryString(L"101", text, 16), E_FAIL);  // a number has no text to give
    DWORD number = 0;
    EXPECT_EQ(key.QueryDword(L"101", &number), 0);
    EXPECT_EQ(number, 26u);
    // Unlike in the registry, a short buffer is no error: 3 units hold two characters and the
    // terminator.
    EXPECT_EQ(key.QueryString(L"105", text, 3), 0);  // cut to the buffer
    EXPECT_EQ(std::wstring(text), L"a\"");
}

TEST_F(CeRegStoreTest, EightBitFilesAndMissingOnes) {
    WriteBytes("ansi.txt", "[settings]\r\n\"Name\"=\"caf\xE9\"\r\n");
    // With no mark the file is read as 8-bit, E9 becoming U+00E9, and value names match without
    // regard to case.
    CeRegKey key(0, L"\\ansi.txt", 0);
    key.CreateSection(L"settings");
    wchar_t text[16];
    EXPECT_EQ(key.QueryString(L"name", text, 16), 0);
    EXPECT_EQ(std::wstring(text), L"caf\u00E9");
    WriteBytes("empty.txt", "");
    EXPECT_EQ(CeRegStore(L"\\empty.txt", 0).GetKeyCount(), 0);
    // A store on a missing file starts empty and makes the folders on its path.
    CeRegStore missing(L"\\Lang\\Sub\\none.txt", 0);
    EXPECT_EQ(missing.GetKeyCount(), 0);
    EXPECT_EQ(FileExists(L"\\Lang\\Sub"), 1);  // its folders were made
}

TEST_F(CeRegStoreTest, WritesTheTextFormat) {
    {
        // The store is saved as the key leaves this block.
        CeRegKey key(0, L"\\out.txt", 1);
        ASSERT_EQ(key.CreateSection(L"K"), 0);
        // A null name is written as @, and a dword as eight uppercase hex digits.
        key.SetDword(nullptr, 5);
        key.SetString(L"n", L"t");
        // Values with an empty name and sections with no values are left out of the file.
        key.SetString(L"", L"never written");
        key.CreateSection(L"no values");
        key.CreateSection(L"L");
        // These 9000 characters are written as 8087.
        key.SetString(L"abc", std::wstring(9000, L'z').c_str());
    }
    // The file opens with FF FE and an empty line, and each section ends with an empty line.
    std::string expected = "\xFF\xFE" + Line("") + Line("[K]") + Line("@=dword:00000005") + Line("\"n\"=\"t\"") + Line("") +
                           Line("[L]") + Line("\"abc\"=\"" + std::string(8087, 'z') + "\"") + Line("");
    std::string written = ReadBytes("out.txt");
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_EQ(written, expected);
}

TEST_F(CeRegStoreTest, SaveMergesWithWhatIsOnDisk) {
    WriteBytes("merge.txt", "\xFF\xFE" + Line("[A]") + Line("\"keep\"=\"disk\"") + Line("\"change\"=\"old\"") +
                                Line("\"drop\"=dword:00000001") + Line("[Gone]") + Line("\"x\"=\"1\""));
    CeRegKey first(0, L"\\merge.txt", 1);
    // A path differing only in case reaches the same store; this key is deleted by hand to choose
    // when it goes.
    auto* second = new CeRegKey(0, L"\\MERGE.TXT", 1);  // the same shared store
    EXPECT_EQ(first.GetStore(), second->GetStore());
    first.CreateSection(L"A");
    first.SetString(L"change", L"new");
    first.DeleteValue(L"drop");
    first.GetStore()->DeleteKey(L"Gone");
    first.CreateSection(L"B");
    first.SetDword(L"n", 0x1F);
    // Meanwhile another writer changes the file.
    WriteBytes("merge.txt", "\xFF\xFE" + Line("[A]") + Line("\"keep\"=\"other\"") + Line("\"change\"=\"old\"") +
                                Line("\"drop\"=dword:00000001") + Line("\"added\"=\"by other\"") + Line("[Gone]") +
                                Line("\"x\"=\"1\""));
    delete second;  // the first of two users to go writes nothing
    EXPECT_NE(ReadBytes("merge.txt").find(Utf16("\"drop\"")), std::string::npos);
    // Flush merges with the file as it is now. "keep", untouched here, takes the other writer's
    // value and "added" stays, while the deleted value and key go and [B] is appended.
    EXPECT_EQ(first.Flush(), 0);
    std::string merged = ReadBytes("merge.txt");
    EXPECT_EQ(merged, "\xFF\xFE" + Line("") + Line("[A]") + Line("\"keep\"=\"other\"") + Line("\"change\"=\"new\"") +
                          Line("\"added\"=\"by other\"") + Line("") + Line("[B]") + Line("\"n\"=dword:0000001F") +
                          Line(""));
    // The key object still works on its key after the store was replaced.
    EXPECT_EQ(first.SetDword(L"m", 2), 0);
    DWORD value = 0;
    // The value name matches without regard to case.
    EXPECT_EQ(first.QueryDword(L"M", &value), 0);
    EXPECT_EQ(value, 2u);
}

TEST_F(CeRegStoreTest, ADeletedKeyMadeAgainKeepsOnlyItsNewValues) {
    WriteBytes("again.txt", "\xFF\xFE" + Line("[K]") + Line("\"old\"=\"1\"") + Line("\"both\"=\"1\""));
    {
        CeRegKey key(0, L"\\again.txt", 0);
        key.CreateSection(L"K");
        // Once the key is deleted and made again, values read from disk under it are not kept, so
        // "old" is not written.
        EXPECT_EQ(key.GetStore()->DeleteKey(L"K"), 0);
        key.CreateSection(L"K");
        key.SetString(L"both", L"2");
        key.SetString(L"new", L"3");
    }
    EXPECT_EQ(ReadBytes("again.txt"), "\xFF\xFE" + Line("") + Line("[K]") + Line("\"both\"=\"2\"") + Line("\"new\"=\"3\"") + Line(""));
}

// A file another program wrote may repeat a section or a value name. A lookup finds the first,
// and a deletion leaves nothing of the name behind to answer in its place, in the store nor in
// the file a save merges with.
TEST_F(CeRegStoreTest, DeletingARepeatedNameLeavesNoneOfIt) {
    WriteBytes("repeated.txt", "\xFF\xFE" + Line("[Gone]") + Line("\"x\"=\"1\"") + Line("[K]") + Line("\"v\"=\"first\"") +
                                   Line("\"V\"=\"second\"") + Line("\"w\"=\"kept\"") + Line("[GONE]") + Line("\"y\"=\"2\"") +
                                   Line("[k]") + Line("\"v\"=\"third\""));
    wchar_t text[16];
    {
        CeRegKey key(0, L"\\repeated.txt", 0);
        // Deleting "gone" removes both sections of that name, whatever their case.
        EXPECT_EQ(key.GetStore()->DeleteKey(L"gone"), 0);
        EXPECT_EQ(key.GetStore()->FindKey(L"Gone"), 0);
        ASSERT_EQ(key.CreateSection(L"K"), 0);
        // Deleting "v" removes "V" as well, so no later value answers for the name.
        EXPECT_EQ(key.DeleteValue(L"v"), 0);
        EXPECT_EQ(key.QueryString(L"v", text, 16), E_FAIL);  // "second" does not come forward
    }
    // Read anew from the saved file, the deletions hold there too.
    CeRegKey again(0, L"\\repeated.txt", 0);
    EXPECT_EQ(again.GetStore()->FindKey(L"Gone"), 0);
    ASSERT_EQ(again.CreateSection(L"K"), 0);
    EXPECT_EQ(again.QueryString(L"v", text, 16), E_FAIL);
    EXPECT_EQ(again.QueryString(L"w", text, 16), 0);
    EXPECT_EQ(std::wstring(text), L"kept");
    EXPECT_EQ(again.GetStore()->GetKeyCount(), 2);  // the second [k] is a key of its own still
}

TEST_F(CeRegStoreTest, PathsAreTextNotFormats) {
    {
        CeRegKey key(0, L"\\odd%s%s%n.txt", 0);
        key.CreateSection(L"K");
        key.SetDword(L"v", 1);
    }
    EXPECT_FALSE(ReadBytes("odd%n.txt").empty());
}

TEST_F(CeRegStoreTest, AFailedSaveKeepsTheChanges) {
    WriteBytes("kept.txt", "\xFF\xFE" + Line("[K]") + Line("\"v\"=\"disk\""));
    CeRegKey key(0, L"\\kept.txt", 0);
    key.CreateSection(L"K");
    key.SetString(L"v", L"mine");
    // A folder where the save's new file must go makes the save fail.
    std::filesystem::create_directory(fixtures::HostPath("kept.txt.new"));
    EXPECT_EQ(key.Flush(), E_FAIL);
    EXPECT_TRUE(key.GetStore()->IsDirty());
    EXPECT_EQ(ReadBytes("kept.txt"), "\xFF\xFE" + Line("[K]") + Line("\"v\"=\"disk\""));  // untouched
    std::filesystem::remove(fixtures::HostPath("kept.txt.new"));
    // With the folder gone the same Flush succeeds and clears the dirty state.
    EXPECT_EQ(key.Flush(), 0);
    EXPECT_NE(ReadBytes("kept.txt").find(Utf16("mine")), std::string::npos);
    EXPECT_FALSE(key.GetStore()->IsDirty());
}

TEST_F(CeRegStoreTest, FileModeKeysByRootAndEnumeration) {
    CeRegKey key(0, L"\\roots.txt", 0);
    DWORD disposition = 0;
    // In file mode a key is a section named by its root and path, as the enumeration below shows.
    EXPECT_EQ(key.Create(HKEY_LOCAL_MACHINE, L"Software\\X", &disposition), 0);
    EXPECT_EQ(disposition, 1u);
    key.SetDword(L"a", 1);
    // A null root stands for HKEY_CURRENT_USER.
    EXPECT_EQ(key.Create(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0)), L"Y", nullptr), 0);
    wchar_t name[64];
    // EnumKey gives the sections in the order they were made.
    EXPECT_EQ(key.EnumKey(0, name, 64), 0);
    EXPECT_EQ(std::wstring(name), L"HKEY_LOCAL_MACHINE\\Software\\X");
    EXPECT_EQ(key.EnumKey(1, name, 64), 0);
    EXPECT_EQ(std::wstring(name), L"HKEY_CURRENT_USER\\Y");
    EXPECT_EQ(key.EnumKey(2, name, 64), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(key.GetSubkeyCount(), 2);
    EXPECT_EQ(key.Open(HKEY_LOCAL_MACHINE, L"software\\x"), 1);
    EXPECT_EQ(key.GetValueCount(), 1);
    HKEY root;
    const wchar_t* path;
    // SplitStoreKeyName matches the root name without regard to case and points the path past the
    // backslash. A name with no root gives HKEY_CURRENT_USER and a null path.
    CeRegKey::SplitStoreKeyName(L"hkey_users\\S-1", &root, &path);
    EXPECT_EQ(root, HKEY_USERS);
    EXPECT_EQ(std::wstring(path), L"S-1");
    CeRegKey::SplitStoreKeyName(L"strings", &root, &path);
    EXPECT_EQ(root, HKEY_CURRENT_USER);
    EXPECT_EQ(path, nullptr);
}

TEST_F(CeRegStoreTest, ImportAndExportBetweenFileAndRegistry) {
    WriteBytes("import.txt", "\xFF\xFE" + Line("[HKEY_CURRENT_USER\\Software\\Old\\App]") + Line("\"Size\"=dword:00000010") +
                                 Line("\"Name\"=\"imported\""));
    CeRegKey registry(1);
    // ImportFrom swaps the path part "Old" for "New" as it copies the file's keys into the
    // registry.
    registry.ImportFrom(L"\\import.txt", L"Old", L"New");
    DWORD size = 0;
    EXPECT_EQ(CeRegQueryDwordAt(HKEY_CURRENT_USER, L"Software\\New\\App", L"Size", &size), 0);
    EXPECT_EQ(size, 16u);

    CeRegSetDwordAt(HKEY_CURRENT_USER, L"Software\\New\\App\\Child", L"Deep", 3);
    // The export takes subkeys too, so Child is found in the file.
    CeRegKey::ExportRegistryToFile(HKEY_CURRENT_USER, L"Software\\New", L"\\export.txt", nullptr);
    CeRegKey file(0, L"\\export.txt", 0);
    EXPECT_EQ(file.Open(HKEY_CURRENT_USER, L"Software\\New\\App\\Child"), 1);
    DWORD deep = 0;
    EXPECT_EQ(file.QueryDword(L"Deep", &deep), 0);
    EXPECT_EQ(deep, 3u);
    wchar_t name[32];
    EXPECT_EQ(file.Open(HKEY_CURRENT_USER, L"Software\\New\\App"), 1);
    EXPECT_EQ(file.QueryString(L"Name", name, 32), 0);
    EXPECT_EQ(std::wstring(name), L"imported");

    // From a settings file: only the keys of the root under the path go; the whole file goes
    // with ImportFileToRegistry.
    WriteBytes("more.txt", "[HKEY_CURRENT_USER\\Software\\More]\n\"A\"=dword:2\n"
                           "[HKEY_LOCAL_MACHINE\\Software\\More]\n\"B\"=dword:3\n"
                           "[HKEY_CURRENT_USER\\Other]\n\"C\"=\"text\"\n");
    CeRegKey source(0, L"\\more.txt", 0);
    CeRegKey target(1);
    // ExportTo copies only the sections of the given root under the path.
    source.ExportTo(HKEY_CURRENT_USER, L"Software\\More", nullptr, &target);
    DWORD number = 0;
    EXPECT_EQ(CeRegQueryDwordAt(HKEY_CURRENT_USER, L"Software\\More", L"A", &number), 0);
    EXPECT_EQ(number, 2u);
    EXPECT_EQ(CeRegQueryDwordAt(HKEY_LOCAL_MACHINE, L"Software\\More", L"B", &number), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CeRegQueryStringAt(HKEY_CURRENT_USER, L"Other", L"C", name, 32), ERROR_FILE_NOT_FOUND);
    CeRegKey::ImportFileToRegistry(L"\\more.txt");
    EXPECT_EQ(CeRegQueryDwordAt(HKEY_LOCAL_MACHINE, L"Software\\More", L"B", &number), 0);
    EXPECT_EQ(number, 3u);
    EXPECT_EQ(CeRegQueryStringAt(HKEY_CURRENT_USER, L"Other", L"C", name, 32), 0);
    EXPECT_EQ(std::wstring(name), L"text");
}

}  // namespace
