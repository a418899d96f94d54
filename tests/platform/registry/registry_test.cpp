/*
 * Exercises the registry calls against the store behind them: key and value names match whatever
 * their case, text sizes are counted in UTF-16 bytes, a buffer that is too short gets
 * ERROR_MORE_DATA and is left as it was, a store that refuses reads gives ERROR_CANTREAD, deleting
 * a key takes its subtree and spoils its handles, and values outlast reopening the store and cross
 * between processes. The small helpers below wrap creating, setting and querying, so each test
 * checks only result codes and values. RefusedReads installs an authorizer on the store's
 * connection that denies reads of one named table while it lives.
 */
#include <platform/errors.h>
#include <platform/host.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

#include "../refused_reads.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class RegistryTest : public ::testing::Test {};

// Counts one UTF-16 unit per program character, plus one for the terminator, at 2 bytes each. For
// example, "Hello world" has 11 characters, so (11 + 1) * 2 = 24. The helpers use it only for
// texts within the basic plane.
constexpr DWORD TextBytes(const wchar_t* text) { return static_cast<DWORD>((std::char_traits<wchar_t>::length(text) + 1) * 2); }

// A failed create is reported through EXPECT_EQ, which does not stop the test, and the handle is
// returned either way. The disposition pointer is passed straight through to the call.
HKEY Create(HKEY root, const wchar_t* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, 0, nullptr, &key, disposition), ERROR_SUCCESS);
    return key;
}

LONG SetString(HKEY key, const wchar_t* name, const wchar_t* text) {
    // The size passed is TextBytes, so the stored value always includes the terminator.
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), TextBytes(text));
}

LONG SetDword(HKEY key, const wchar_t* name, DWORD value) {
    // Stores exactly the 4 bytes of the number, with no terminator.
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
}

std::wstring QueryString(HKEY key, const wchar_t* name) {
    wchar_t buffer[200] = {};
    // The buffer's capacity is passed in UTF-16 bytes, 2 per character, and not as its size in
    // memory. Every text size in these tests uses that unit.
    DWORD size = sizeof buffer / 2;  // UTF-16 bytes of 200 characters
    LONG result = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    // A failure becomes a marker that carries its code, such as "<error 2>" for a missing value. A
    // comparison then shows the error instead of an empty text.
    return result == ERROR_SUCCESS ? std::wstring(buffer) : L"<error " + std::to_wstring(result) + L">";
}

DWORD QueryDword(HKEY key, const wchar_t* name, LONG* result = nullptr) {
    // The value starts as a sentinel, so a caller can see that a failed or refused read left it
    // untouched.
    DWORD value = 0xDEADBEEF, size = 4;
    LONG r = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    // The result pointer is optional; most callers only want the value.
    if (result) *result = r;
    return value;
}

TEST_F(RegistryTest, KeyAndValueNamesMatchWithoutRegardToCase) {
    DWORD disposition = 0;
    // The first create makes the key and reports REG_CREATED_NEW_KEY. The second names the same
    // path in other case and must report REG_OPENED_EXISTING_KEY.
    HKEY first = Create(HKEY_CURRENT_USER, L"SOFTWARE\\ORVIK\\PURSA", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    HKEY second = Create(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    EXPECT_EQ(SetDword(first, L"LocType", 2), ERROR_SUCCESS);
    EXPECT_EQ(QueryDword(second, L"Loctype"), 2u);
    EXPECT_EQ(SetDword(second, L"LOCTYPE", 1), ERROR_SUCCESS);  // replaces, keeps the first spelling
    EXPECT_EQ(QueryDword(first, L"LocType"), 1u);

    wchar_t name[50];
    DWORD length = 50;
    // Enumeration gives back the spelling from the first write. Setting the value as "LOCTYPE"
    // changed only its data.
    EXPECT_EQ(RegEnumValueW(first, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(name), L"LocType");
    length = 50;
    // Index 0 of HKEY_CURRENT_USER is the key made above. The length comes back as 8 characters,
    // without the terminator.
    EXPECT_EQ(RegEnumKeyExW(HKEY_CURRENT_USER, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(name), L"SOFTWARE");
    EXPECT_EQ(length, 8u);

    // The same path under HKEY_LOCAL_MACHINE is a new, empty key, so the value set under
    // HKEY_CURRENT_USER is not found there.
    HKEY other = Create(HKEY_LOCAL_MACHINE, L"Software\\Orvik\\Pursa");
    LONG result;
    QueryDword(other, L"LocType", &result);
    EXPECT_EQ(result, ERROR_FILE_NOT_FOUND) << "each root is a tree of its own";
    for (HKEY k : {first, second, other}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

TEST_F(RegistryTest, TextSizesCountUtf16Bytes) {
    HKEY key = Create(HKEY_CURRENT_USER, L"Sizes");
    // bytes is the stored size expected for the case, and it is also the size passed when writing.
    struct Case {
        DWORD type;
        std::wstring text;  // with its terminators
        DWORD bytes;
    } cases[] = {
        {REG_SZ, std::wstring(L"abc", 4), 8},
        {REG_SZ, std::wstring(L"", 1), 2},
        {REG_SZ, std::wstring(L"\u00e9\U0001F600", 3), 8},  // a character beyond U+FFFF takes two units
        {REG_MULTI_SZ, std::wstring(L"a\0bc\0\0", 6), 12},
        {REG_EXPAND_SZ, std::wstring(L"%x%", 4), 8},
    };
    for (const auto& c : cases) {
        // Each failure is tagged with the case's byte count, which tells the cases apart.
        SCOPED_TRACE(c.bytes);
        ASSERT_EQ(RegSetValueExW(key, L"v", 0, c.type, reinterpret_cast<const BYTE*>(c.text.data()), c.bytes),
                  ERROR_SUCCESS);
        DWORD type = 0, size = 0;
        // With null data and a size pointer, the call reports only the type and the size.
        EXPECT_EQ(RegQueryValueExW(key, L"v", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.bytes);
        // The buffer holds 20 characters filled with '#', and size 40 is their UTF-16 bytes. Take
        // the é case: 1 + 2 + 1 = 4 units make 8 bytes, and they come back as the 3 program
        // characters of c.text.
        std::vector<wchar_t> buffer(20, L'#');
        size = 40;
        EXPECT_EQ(RegQueryValueExW(key, L"v", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(size, c.bytes);
        EXPECT_EQ(std::wstring(buffer.data(), c.text.size()), c.text);
        // The first character after the value must still be '#'. For "abc" with its terminator,
        // that is buffer[4].
        EXPECT_EQ(buffer[c.text.size()], L'#') << "nothing written past the value";
    }
    // A size shorter than the text takes only the characters that fill it.
    ASSERT_EQ(RegSetValueExW(key, L"cut", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"abcdef"), 6), ERROR_SUCCESS);
    DWORD size = 0;
    RegQueryValueExW(key, L"cut", nullptr, nullptr, nullptr, &size);
    EXPECT_EQ(size, 6u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ShortBufferGetsMoreDataAndNothingCopied) {
    HKEY key = Create(HKEY_CURRENT_USER, L"Short");
    SetString(key, L"Name", L"Hello world");  // 24 bytes
    wchar_t buffer[8];
    std::wmemset(buffer, L'#', 8);
    // 16 bytes is less than the 24 the value needs. The call fails, sets size to the 24 needed,
    // still reports the type, and copies nothing into the buffer.
    DWORD size = 16;  // 8 characters
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExW(key, L"Name", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::wstring(buffer, 8), std::wstring(8, L'#'));

    // A text asked for as a number: a 4-byte buffer only ever takes the empty text.
    LONG result;
    // "Hello world" needs 24 bytes, more than 4, so the sentinel stays in place.
    EXPECT_EQ(QueryDword(key, L"Name", &result), 0xDEADBEEF);
    EXPECT_EQ(result, ERROR_MORE_DATA);
    SetString(key, L"Empty", L"");
    // The empty text is 2 bytes as stored. As the program's text it is a single terminator that
    // fills all 4 bytes, so the number reads 0.
    EXPECT_EQ(QueryDword(key, L"Empty", &result), 0u);
    EXPECT_EQ(result, ERROR_SUCCESS);
    // One character is 4 bytes as stored, but more as the program's text: the number is left
    // as it was, and nothing beyond it is written.
    SetString(key, L"Letter", L"A");
    // The two numbers sit side by side, so any write running past the first would show up in
    // beyond.
    struct {
        DWORD number = 0xDEADBEEF;
        DWORD beyond = 0xDEADBEEF;
    } read;
    size = 4;
    EXPECT_EQ(RegQueryValueExW(key, L"Letter", nullptr, nullptr, reinterpret_cast<BYTE*>(&read.number), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(read.number, 0xDEADBEEF);
    EXPECT_EQ(read.beyond, 0xDEADBEEF);

    BYTE blob[] = {1, 2, 3, 4, 5};
    ASSERT_EQ(RegSetValueExW(key, L"Blob", 0, REG_BINARY, blob, 5), ERROR_SUCCESS);
    BYTE out[5] = {};
    size = 4;
    // 4 bytes is one short of the 5 stored, so out[0] keeps its zero; nothing is partly copied.
    EXPECT_EQ(RegQueryValueExW(key, L"Blob", nullptr, nullptr, out, &size), ERROR_MORE_DATA);
    EXPECT_EQ(out[0], 0);
    size = 5;
    EXPECT_EQ(RegQueryValueExW(key, L"Blob", nullptr, nullptr, out, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::memcmp(out, blob, 5), 0);
    // A data buffer given with a null size pointer is refused and not treated as a size query.
    EXPECT_EQ(RegQueryValueExW(key, L"Blob", nullptr, nullptr, out, nullptr), ERROR_INVALID_PARAMETER);
    // Null data with a nonzero size is refused on writing.
    EXPECT_EQ(RegSetValueExW(key, L"Bad", 0, REG_BINARY, nullptr, 3), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

// A read the store fails is a failure of its own, never a missing key or value: settings read
// through the registry must not take a busy or broken store for a value that is not set.
TEST_F(RegistryTest, AStoreThatFailsReadsIsNoMissingKeyOrValue) {
    HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Failing");
    ASSERT_EQ(SetDword(key, L"Set", 1), ERROR_SUCCESS);
    wchar_t name[16];
    DWORD nameLength = 16;
    HKEY opened = nullptr;
    LONG result = 0;
    {
        // While refused lives, every read of the values table is denied. A set value and a missing
        // one both give ERROR_CANTREAD, so a missing value can no longer be told from a store that
        // failed. Each RefusedReads replaces the connection's one authorizer and clears it when
        // destroyed, so the two scopes here must not overlap.
        RefusedReads refused("registry_values");
        QueryDword(key, L"Set", &result);
        EXPECT_EQ(result, ERROR_CANTREAD);
        QueryDword(key, L"Missing", &result);
        EXPECT_EQ(result, ERROR_CANTREAD);
        // Enumeration reads the same table and fails the same way, rather than giving
        // ERROR_NO_MORE_ITEMS.
        EXPECT_EQ(RegEnumValueW(key, 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr), ERROR_CANTREAD);
    }
    {
        RefusedReads refused("registry_keys");
        // With the keys table refused, opening an existing key and a missing one both fail alike.
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Failing", 0, 0, &opened), ERROR_CANTREAD);
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Missing", 0, 0, &opened), ERROR_CANTREAD);
        // Even a value query on a handle that is already open fails here, because it also reads
        // the keys table.
        QueryDword(key, L"Missing", &result);
        EXPECT_EQ(result, ERROR_CANTREAD) << "whether the key is still there cannot be read either";
    }
    // Once the authorizer is cleared, the same reads give their ordinary answers again: the value
    // is found, and the missing one gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(QueryDword(key, L"Set", &result), 1u);
    EXPECT_EQ(result, ERROR_SUCCESS);
    QueryDword(key, L"Missing", &result);
    EXPECT_EQ(result, ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, MissingThings) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"No\\Such\\Key", 0, 0, &key), ERROR_FILE_NOT_FOUND);
    key = Create(HKEY_CURRENT_USER, L"Here");
    // "<error 2>" is QueryString's marker for ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(QueryString(key, L"none"), L"<error 2>");
    EXPECT_EQ(RegDeleteValueW(key, L"none"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"There"), ERROR_FILE_NOT_FOUND);

    // The unnamed value: a null and an empty name are the same.
    EXPECT_EQ(SetString(key, nullptr, L"default"), ERROR_SUCCESS);
    // The value was set under a null name and is read under the empty name, so both must reach the
    // same unnamed value.
    EXPECT_EQ(QueryString(key, L""), L"default");
    EXPECT_EQ(RegDeleteValueW(key, L""), ERROR_SUCCESS);
    // Deleting it by the empty name removes it for a null name too.
    EXPECT_EQ(QueryString(key, nullptr), L"<error 2>");
    RegCloseKey(key);
}

TEST_F(RegistryTest, Enumeration) {
    HKEY key = Create(HKEY_CURRENT_USER, L"Enum");
    // "Gamma\\Deeper" also makes Gamma. Enumeration lists only direct children, so Deeper does not
    // appear.
    for (const wchar_t* sub : {L"Beta", L"alpha", L"Gamma\\Deeper"}) RegCloseKey(Create(key, sub));
    SetString(key, L"Text", L"four");
    SetDword(key, L"Number", 7);

    std::vector<std::wstring> names;
    wchar_t name[20];
    DWORD length;
    // length is reset before each call, because the call overwrites it with the name's length.
    for (DWORD i = 0;; ++i) {
        length = 20;
        LONG result = RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(result, ERROR_SUCCESS);
        names.push_back(name);
    }
    // The names come back in the order they were made here, not sorted: "alpha" would sort first.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Beta", L"alpha", L"Gamma"}));
    length = 4;  // "Beta" needs 5 with its terminator
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    DWORD type, size = 20;
    BYTE data[20];
    length = 20;
    // Values come back in the order they were set, so index 0 is Text and index 1 is Number.
    EXPECT_EQ(RegEnumValueW(key, 1, name, &length, nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(name), L"Number");
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    length = 20;
    size = 4;  // "four" needs 10 bytes
    EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, &type, data, &size), ERROR_MORE_DATA);
    // The size needed is reported even though the call failed.
    EXPECT_EQ(size, 10u);
    length = 20;
    EXPECT_EQ(RegEnumValueW(key, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    DWORD subkeys, maxSubkey, values, maxValueName, maxValue;
    // Name lengths come without terminators and data sizes in bytes. That gives maxSubkey 5 for
    // "alpha" or "Gamma", maxValueName 6 for "Number", and maxValue 10 for "four" as UTF-16 with
    // its terminator. subkeys is 3 because Deeper is not a direct child.
    EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &values, &maxValueName,
                               &maxValue, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 3u);
    EXPECT_EQ(maxSubkey, 5u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxValueName, 6u);
    EXPECT_EQ(maxValue, 10u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubtree) {
    HKEY deep = Create(HKEY_CURRENT_USER, L"Tree\\Branch\\Leaf");
    SetDword(deep, L"v", 1);
    HKEY branch = Create(HKEY_CURRENT_USER, L"Tree\\Branch");
    SetDword(branch, L"w", 2);
    HKEY sibling = Create(HKEY_CURRENT_USER, L"TreeSibling");

    // The path's case differs from the one created, yet it matches. The call removes Branch
    // together with Leaf. Tree stays, and so does TreeSibling, which shares the prefix "Tree" but
    // is not in the subtree.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"tree\\BRANCH"), ERROR_SUCCESS);
    HKEY key;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Tree\\Branch\\Leaf", 0, 0, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Tree", 0, 0, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"TreeSibling", 0, 0, &key), ERROR_SUCCESS);
    RegCloseKey(key);

    // Handles on deleted keys fail, also after a key of the same name is made again.
    RegCloseKey(Create(HKEY_CURRENT_USER, L"Tree\\Branch"));
    LONG result;
    // The old branch handle refers to the deleted key, not to the new key of the same name, so it
    // gives ERROR_KEY_DELETED.
    QueryDword(branch, L"w", &result);
    EXPECT_EQ(result, ERROR_KEY_DELETED);
    EXPECT_EQ(SetDword(deep, L"v", 3), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyExW(deep, L"x", 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_KEY_DELETED);

    // An empty subkey path is refused, so the root itself cannot be deleted this way.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L""), ERROR_INVALID_PARAMETER);
    for (HKEY k : {deep, branch, sibling}) RegCloseKey(k);
}

TEST_F(RegistryTest, Handles) {
    // Closing a root succeeds and leaves it usable; the next create goes through it.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    // A value never handed out as a handle is refused.
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x4444)), ERROR_INVALID_HANDLE);
    HKEY key = Create(HKEY_CURRENT_USER, L"Handles");
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A second close of the same handle is refused, and the handle cannot be used afterwards.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetDword(key, L"x", 1), ERROR_INVALID_HANDLE);
    // A root handed back from a signed 32-bit number is still the root.
    auto signExtended = reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000001u)));
    HKEY again;
    EXPECT_EQ(RegOpenKeyExW(signExtended, L"Handles", 0, 0, &again), ERROR_SUCCESS);
    RegCloseKey(again);
}

TEST_F(RegistryTest, ValuesSurviveReopeningTheStore) {
    HKEY key = Create(HKEY_CURRENT_USER, L"SOFTWARE\\ORVIK\\PURSA");
    SetString(key, L"DB File", L"\\My Documents\\Pursa.QLXDB");
    RegCloseKey(key);
    // Setting the same device folder again closes the store, so the next open has to read the key
    // from what was stored.
    platform::SetDeviceFolder(platform::DeviceFolder());  // closes the store
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa", 0, 0, &key), ERROR_SUCCESS);
    // The value name is given in other case, which also checks that case-insensitive matching
    // survives reopening.
    EXPECT_EQ(QueryString(key, L"db file"), L"\\My Documents\\Pursa.QLXDB");
    RegCloseKey(key);
}

// Two processes on one device folder: each sees what the other wrote as soon as the call returned.
TEST_F(RegistryTest, TwoProcessesSeeEachOthersWrites) {
    // SetUp moved to a fresh device folder, so no connection to the store is open when the
    // process forks: each process opens its own.
    int toChild[2];
    // The pipe holds the child back until the parent has written FromParent.
    ASSERT_EQ(::pipe(toChild), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Each failing step in the child exits with its own code from 10 to 14. The parent checks for
    // 0, so a wrong code shows which step failed.
    if (child == 0) {
        char signal;
        if (::read(toChild[0], &signal, 1) != 1) ::_exit(10);
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"software\\orvik\\pursa", 0, 0, &key) != ERROR_SUCCESS) ::_exit(11);
        if (QueryDword(key, L"FromParent") != 41) ::_exit(12);
        if (SetDword(key, L"FromChild", 42) != ERROR_SUCCESS) ::_exit(13);
        if (RegDeleteValueW(key, L"FromParent") != ERROR_SUCCESS) ::_exit(14);
        ::_exit(0);  // no clean shut-down: the writes must already be stored
    }
    HKEY key = Create(HKEY_CURRENT_USER, L"SOFTWARE\\ORVIK\\PURSA");
    SetDword(key, L"FromParent", 41);
    // The child only needs a single byte to go on.
    ASSERT_EQ(::write(toChild[1], "go", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The parent reads through its own handle, so it sees the child's new value and the value the
    // child deleted.
    EXPECT_EQ(QueryDword(key, L"FromChild"), 42u);
    LONG result;
    QueryDword(key, L"FromParent", &result);
    EXPECT_EQ(result, ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    // Both pipe ends are still open in the parent and are closed here.
    for (int fd : {toChild[0], toChild[1]}) ::close(fd);
}

}  // namespace
