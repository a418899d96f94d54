/*
 * Checks the device's FindFirstFileW, FindNextFileW and FindClose against files the fixture writes
 * into the host folder behind "My Documents". Before each test, SetUp makes six files, one folder
 * and one symbolic link. The Find helper drives a whole search and returns the names in the order
 * the search gives them, so each case compares against an ordered list. Failing searches are
 * checked through the error code Find hands back. The later tests open searches by hand to look at
 * attributes, size and how handles behave once a search has begun.
 */
#include "file_fixture.h"

#include <platform/errors.h>

#include <string>
#include <vector>

namespace {

class FindFileTest : public DeviceFileTest {
protected:
    // The names give the wildcard cases something to tell apart: "Budget.QIF" and "budget2.qif"
    // differ in case, "a.b.c" has several dots, and "x.qifx" has an extension that only starts
    // with qif.
    void SetUp() override {
        DeviceFileTest::SetUp();
        for (const char* name : {"Budget.QIF", "budget2.qif", "notes.txt", "README", "a.b.c", "x.qifx"})
            WriteHost(std::string("My Documents/") + name, "data");
        std::filesystem::create_directories(Host("My Documents/Old QIF"));
        // The link points outside the device folder; Failures expects opening it by name to be
        // refused, and no listing below contains it even when the pattern matches *.qif.
        std::filesystem::create_symlink("/etc", Host("My Documents/link.qif"));
    }

    // Every name a search for `pattern` finds, in order; empty with the error when it fails.
    static std::vector<std::wstring> Find(const wchar_t* pattern, DWORD* error = nullptr) {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data;
        HANDLE search = FindFirstFileW(pattern, &data);
        if (search == INVALID_HANDLE_VALUE) {
            if (error) *error = GetLastError();
            return names;
        }
        // FindFirstFileW has already filled data with the first match, so the loop is do-while and
        // pushes that name before any FindNextFileW.
        do {
            names.push_back(data.cFileName);
        } while (FindNextFileW(search, &data));
        // A search that ran out must end with ERROR_NO_MORE_FILES; any other last error means
        // FindNextFileW stopped for another reason.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(search));
        return names;
    }
};

TEST_F(FindFileTest, WildcardsMatchWithoutRegardToCase) {
    using Names = std::vector<std::wstring>;
    // Each list is the exact order Find must return: names sorted without regard to case, so
    // "a.b.c" comes before "Budget.QIF" and "Old QIF" before "README". The bare root "\\" yields a
    // single entry with an empty name.
    struct Case {
        const wchar_t* pattern;
        Names names;
    } cases[] = {
        {L"\\My Documents\\*.qif", {L"Budget.QIF", L"budget2.qif"}},
        {L"\\my documents\\BUDGET?.QIF", {L"budget2.qif"}},
        {L"\\My Documents\\*", {L"a.b.c", L"Budget.QIF", L"budget2.qif", L"notes.txt", L"Old QIF", L"README", L"x.qifx"}},
        {L"\\My Documents\\*.*", {L"a.b.c", L"Budget.QIF", L"budget2.qif", L"notes.txt", L"Old QIF", L"README", L"x.qifx"}},
        {L"\\My Documents\\*qif*", {L"Budget.QIF", L"budget2.qif", L"Old QIF", L"x.qifx"}},
        {L"\\My Documents\\?.*.?", {L"a.b.c"}},
        {L"\\My Documents\\budget.qif", {L"Budget.QIF"}},  // no wildcard: the entry as it is spelled
        {L"\\My Documents\\old qif\\", {L"Old QIF"}},       // a trailing separator names the folder
        {L"\\", {L""}},
        {L"\\Program Files\\ORVIK PURSA", {L"Orvik Pursa"}},
        {L"My Documents\\notes.*", {L"notes.txt"}},  // relative to the root
    };
    for (const auto& c : cases) {
        // One loop runs all cases, so the trace tags each failure with its pattern.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pattern)));
        EXPECT_EQ(Find(c.pattern), c.names);
    }
}

TEST_F(FindFileTest, EntriesCarryAttributesAndSize) {
    WIN32_FIND_DATAW data;
    // "Old*" matches only the folder "Old QIF", which must carry the directory attribute alone.
    HANDLE search = FindFirstFileW(L"\\My Documents\\Old*", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(search);
    // notes.txt holds the four bytes "data" SetUp wrote, and a name without wildcards has no
    // second entry.
    search = FindFirstFileW(L"\\My Documents\\notes.txt", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(data.nFileSizeLow, 4u);
    EXPECT_FALSE(FindNextFileW(search, &data));
    FindClose(search);
}

TEST_F(FindFileTest, Failures) {
    // The cases separate a missing entry (ERROR_FILE_NOT_FOUND) from a missing folder on the way
    // to it (ERROR_PATH_NOT_FOUND). A file named as a folder by a trailing separator counts as the
    // latter. Climbing above the root is refused, and a wildcard in any but the last path part is
    // an invalid name.
    struct Case {
        const wchar_t* pattern;
        DWORD error;
    } cases[] = {
        {L"\\My Documents\\*.xyz", ERROR_FILE_NOT_FOUND},
        {L"\\My Documents\\none.txt", ERROR_FILE_NOT_FOUND},
        {L"\\My Documents\\link.qif", ERROR_ACCESS_DENIED},  // links are refused, and never listed
        {L"\\Nowhere\\*", ERROR_PATH_NOT_FOUND},
        {L"\\My Documents\\notes.txt\\", ERROR_PATH_NOT_FOUND},
        {L"\\..\\*", ERROR_ACCESS_DENIED},
        {L"\\My*\\*.qif", ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pattern)));
        // error starts at 0, so a case where Find succeeded and left it untouched fails the
        // comparison.
        DWORD error = 0;
        EXPECT_TRUE(Find(c.pattern, &error).empty());
        EXPECT_EQ(error, c.error);
    }
    WIN32_FIND_DATAW data;
    // A handle value that no FindFirstFileW returned must be rejected with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(FindNextFileW(reinterpret_cast<HANDLE>(0x1234), &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A search is a snapshot: entries made after it started do not show, and a search handle is
// closed by FindClose only.
TEST_F(FindFileTest, SearchIsASnapshot) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(L"\\My Documents\\*.txt", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // zzz.txt matches *.txt and sorts after notes.txt, yet the next call must report no more
    // entries.
    WriteHost("My Documents/zzz.txt", "late");
    EXPECT_FALSE(FindNextFileW(search, &data));
    HANDLE file = CreateFileW(L"\\My Documents\\notes.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(FindClose(file)) << "a file handle is no search";
    CloseHandle(file);
    EXPECT_TRUE(FindClose(search));
    // The first FindClose released the search, so a second one on the same handle fails.
    EXPECT_FALSE(FindClose(search));
}

}  // namespace
