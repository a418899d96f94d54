/*
 * Tests LoadStringW on the program's string table in its three forms: returning a pointer to the
 * stored text, copying into a caller's buffer, and writing the pointer into the buffer when the
 * size is zero. Strings are stored sixteen to a block, with each entry prefixed by its length and
 * not terminated, so pointer results are read with StringResourceLength. The tests cover block
 * edges, missing ids, truncation, module handles and rejected arguments.
 */
#include <platform/errors.h>
#include <platform/process.h>
#include <platform/resource.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// With a null buffer and size 0 the return value is the text's address, not a count. The text is
// copied by the length StringResourceLength reports rather than up to a terminator.
std::wstring PointerFormText(UINT id) {
    auto text = reinterpret_cast<LPCWSTR>(LoadStringW(nullptr, id, nullptr, 0));
    return text ? std::wstring(text, StringResourceLength(text)) : L"<none>";
}

TEST(LoadStringTest, PointerFormReadsEveryEntryByItsLengthPrefix) {
    struct Case {
        UINT id;
        const wchar_t* text;
    } cases[] = {
        {0, L"zero"},
        {15, L"last of the first block"},
        {16, L"first of the second block"},
        {100, L"Hello"},
        {101, L"Tab\there\nnext line \"quoted\" back\\slash"},
        {102, L"Euro \u20ac and a face \U0001F600"},  // one character each, though the latter is two UTF-16 units
        {65535, L"the highest id"},
    };
    // Ids 15 and 16 sit on either side of a block edge, and 65535 is in the last block, number
    // 65535 / 16 + 1 = 4096.
    for (const Case& c : cases) EXPECT_EQ(PointerFormText(c.id), c.text) << "id " << c.id;
}

TEST(LoadStringTest, PointerFormGivesTheSameReadOnlyTextEachTime) {
    INT_PTR first = LoadStringW(nullptr, 100, nullptr, 0);
    ASSERT_NE(first, 0);
    // The same address both times shows the text is handed out in place, not copied per call.
    EXPECT_EQ(LoadStringW(nullptr, 100, nullptr, 0), first);
    EXPECT_EQ(StringResourceLength(reinterpret_cast<LPCWSTR>(first)), 5u);
}

TEST(LoadStringTest, MissingIdGivesNoPointerAndAnEmptyCopy) {
    // Ids next to stored ones (1, 17, 99, 103, 65534) and 70000, which is past any 16-bit id. None
    // may give a pointer, and each copy must leave an empty string.
    for (UINT id : {1u, 17u, 99u, 103u, 65534u, 70000u}) {
        SetLastError(0);
        EXPECT_EQ(LoadStringW(nullptr, id, nullptr, 0), 0) << id;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
        wchar_t buffer[8] = L"garbage";
        EXPECT_EQ(LoadStringW(nullptr, id, buffer, 8), 0);
        EXPECT_STREQ(buffer, L"");
    }
}

TEST(LoadStringTest, CopyFormTruncatesAndAlwaysTerminates) {
    struct Case {
        int bufferMax;
        INT_PTR copied;
        const wchar_t* text;
    } cases[] = {
        {100, 5, L"Hello"}, {6, 5, L"Hello"}, {5, 4, L"Hell"}, {2, 1, L"H"}, {1, 0, L""},
    };
    // bufferMax counts the terminator, so at most bufferMax − 1 characters are copied: with 5,
    // "Hell" plus the terminator, and with 1, only the terminator.
    for (const Case& c : cases) {
        wchar_t buffer[101];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        EXPECT_EQ(LoadStringW(nullptr, 100, buffer, c.bufferMax), c.copied) << c.bufferMax;
        EXPECT_STREQ(buffer, c.text);
        // The '#' filling shows that nothing is written at or past buffer[bufferMax].
        EXPECT_EQ(buffer[c.bufferMax], L'#') << "wrote past the buffer of " << c.bufferMax;
    }
}

TEST(LoadStringTest, BufferWithSizeZeroReceivesThePointer) {
    LPCWSTR text = nullptr;
    // A non-null buffer with size 0 receives the text's address, and the return value is its
    // length, 25.
    EXPECT_EQ(LoadStringW(nullptr, 16, reinterpret_cast<LPWSTR>(&text), 0), 25);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(text, 25), L"first of the second block");
    // For a missing id the stored pointer is reset to null, not left holding the old address.
    EXPECT_EQ(LoadStringW(nullptr, 17, reinterpret_cast<LPWSTR>(&text), 0), 0);
    EXPECT_EQ(text, nullptr);
}

TEST(LoadStringTest, ProgramModuleHandleNamesTheSameTable) {
    HINSTANCE program = GetModuleHandleW(nullptr);
    ASSERT_NE(program, nullptr);
    // The program's own module handle and null select the same table, so both give the same
    // address.
    EXPECT_EQ(LoadStringW(program, 100, nullptr, 0), LoadStringW(nullptr, 100, nullptr, 0));
    wchar_t buffer[8];
    EXPECT_EQ(LoadStringW(program, 100, buffer, 8), 5);
    EXPECT_STREQ(buffer, L"Hello");
}

TEST(LoadStringTest, RefusesBadArgumentsAndForeignModules) {
    wchar_t buffer[4];
    SetLastError(0);
    // A null buffer is only allowed with size 0, and a negative size is refused.
    EXPECT_EQ(LoadStringW(nullptr, 100, nullptr, 10), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(LoadStringW(nullptr, 100, buffer, -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    auto foreign = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x5000));
    EXPECT_EQ(LoadStringW(foreign, 100, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
}

}  // namespace
